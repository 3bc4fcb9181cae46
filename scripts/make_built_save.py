#!/usr/bin/env python3
"""Writes a save with the whole map built and the staff hired, for screenshots
and benchmarks of a busy shop: make_built_save.py DATA_DIR [MONEY]."""
import sys

from save_writer import Save, scene1

scene = scene1()
data_dir = sys.argv[1]
money = int(sys.argv[2]) if len(sys.argv) > 2 else 500
save = Save(data_dir)
put = save.put

for area in scene["areas"]:
    if area["type"] == "RecycleCan":
        continue
    record = {"areaState": 2, "needMoney": 0, "pushCount": 0, "pushCount1": 0, "getCount": 0}
    if area["type"].endswith("Rack"):
        record["getCount"] = 6
    save.put_json("Scene1/%s%d" % (area["type"], area["num"]), record)
for key in ["Player0", "Employee0", "Employee1", "Cashier0", "Cashier1"]:
    put("Scene1/" + key, 0, 3 if key != "Player0" else 4)
    put("Scene1/" + key + "Unlock", 0, 1)
put("Scene1/moneyCount", 0, money)
put("Scene1/Novice", 0, 5)
save.commit()
