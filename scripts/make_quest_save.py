#!/usr/bin/env python3
"""Writes a save whose quest line stands at goal N (every goal before it claimed), with
the given areas built or, marked ":offered", waiting for their price, for pictures of
a quest's Go: make_quest_save.py DATA_DIR N [AREA_KEY[:offered]...] (area keys as
saved, e.g. CheckoutCounter0)."""
import sys

from save_writer import Save, scene1

prices = {"%s%d" % (a["type"], a["num"]): a["price"] for a in scene1()["areas"]}
data_dir, first = sys.argv[1], int(sys.argv[2])
save = Save(data_dir)

save.put_json("Scene1/Scene1MainQuests", [i < first for i in range(23)])
for arg in sys.argv[3:]:
    key, _, how = arg.partition(":")
    offered = how == "offered"
    record = {"areaState": 1 if offered else 2, "needMoney": prices[key] if offered else 0,
              "pushCount": 0, "pushCount1": 0, "getCount": 0}
    save.put_json("Scene1/" + key, record)
save.put("Scene1/Novice", 0, 5)
save.commit()
