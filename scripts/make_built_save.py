#!/usr/bin/env python3
"""Writes a save with the whole map built and the staff hired, for screenshots
and benchmarks of a busy shop: make_built_save.py DATA_DIR [MONEY] [SCENE_ID [CLAIMED]].
A shop after the first is saved as opened and last played; CLAIMED quests of its
line are saved as claimed."""
import json
import sys

from save_writer import Save, shop

data_dir = sys.argv[1]
money = int(sys.argv[2]) if len(sys.argv) > 2 else 500
scene_id = sys.argv[3] if len(sys.argv) > 3 else "Scene1"
claimed = int(sys.argv[4]) if len(sys.argv) > 4 else None
scene = shop(scene_id)
save = Save(data_dir)
put = save.put

for area in scene["areas"]:
    if area["type"] == "RecycleCan":
        continue
    record = {"areaState": 2, "needMoney": 0, "pushCount": 0, "pushCount1": 0, "getCount": 0}
    if area["type"].endswith("Rack"):
        record["getCount"] = 6
    save.put_json("%s/%s%d" % (scene_id, area["type"], area["num"]), record)
for key in ["Player0", "Employee0", "Employee1", "Cashier0", "Cashier1"]:
    put(scene_id + "/" + key, 0, 3 if key != "Player0" else 4)
    put(scene_id + "/" + key + "Unlock", 0, 1)
put(scene_id + "/moneyCount", 0, money)
put(scene_id + "/Novice", 0, 5)
if scene_id != "Scene1":
    put("openShops", 0, 2)
    put("curShop", 2, scene_id)
if claimed is not None:
    count = len(scene.get("quests", [])) or 23
    put(scene_id + "/" + scene_id + "MainQuests", 2, json.dumps([i < claimed for i in range(count)], separators=(",", ":")))
save.commit()
