#!/usr/bin/env python3
"""Writes a save with the whole map built and the staff hired, for screenshots
and benchmarks of a busy shop: make_built_save.py DATA_DIR [MONEY]."""
import json
import os
import sqlite3
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
scene = json.load(open(os.path.join(root, "assets", "scenes", "Scene1.json")))
data_dir = sys.argv[1]
money = int(sys.argv[2]) if len(sys.argv) > 2 else 500
os.makedirs(data_dir, exist_ok=True)
db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite"))
db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID")


def put(key, kind, value):
    db.execute("INSERT INTO prefs(key, type, value) VALUES(?, ?, ?) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value", (key, kind, value))


for area in scene["areas"]:
    if area["type"] == "RecycleCan":
        continue
    record = {"areaState": 2, "needMoney": 0, "pushCount": 0, "pushCount1": 0, "getCount": 0}
    if area["type"].endswith("Rack"):
        record["getCount"] = 6
    put("Scene1/%s%d" % (area["type"], area["num"]), 2, json.dumps(record, separators=(",", ":")))
for key in ["Player0", "Employee0", "Employee1", "Cashier0", "Cashier1"]:
    put("Scene1/" + key, 0, 3 if key != "Player0" else 4)
    put("Scene1/" + key + "Unlock", 0, 1)
put("Scene1/moneyCount", 0, money)
put("Scene1/Novice", 0, 5)
db.commit()
