#!/usr/bin/env python3
"""Writes a save whose quest line stands at goal N (every goal before it claimed), with
the given areas built or, marked ":offered", waiting for their price, for pictures of
a quest's Go: make_quest_save.py DATA_DIR N [AREA_KEY[:offered]...] (area keys as
saved, e.g. CheckoutCounter0)."""
import json
import os
import sqlite3
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
scene = json.load(open(os.path.join(root, "assets", "scenes", "Scene1.json")))
prices = {"%s%d" % (a["type"], a["num"]): a["price"] for a in scene["areas"]}
data_dir, first = sys.argv[1], int(sys.argv[2])
os.makedirs(data_dir, exist_ok=True)
db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite"))
db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID")


def put(key, kind, value):
    db.execute("INSERT INTO prefs(key, type, value) VALUES(?, ?, ?) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value", (key, kind, value))


put("Scene1/Scene1MainQuests", 2, json.dumps([i < first for i in range(23)], separators=(",", ":")))
for arg in sys.argv[3:]:
    key, _, how = arg.partition(":")
    offered = how == "offered"
    record = {"areaState": 1 if offered else 2, "needMoney": prices[key] if offered else 0,
              "pushCount": 0, "pushCount1": 0, "getCount": 0}
    put("Scene1/" + key, 2, json.dumps(record, separators=(",", ":")))
put("Scene1/Novice", 0, 5)
db.commit()
