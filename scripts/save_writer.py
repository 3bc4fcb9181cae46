"""Writes records into a game save (the prefs store of a data folder) for the scripts
that make saves for pictures and benchmarks."""
import json
import os
import sqlite3

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def scene1():
    """The areas and prices of Scene1 as the game reads them."""
    return shop("Scene1")


def shop(scene_id):
    """The areas and prices of the shop SCENE_ID ("Scene1", "Scene2") as the game reads them."""
    with open(os.path.join(ROOT, "assets", "scenes", scene_id + ".json")) as f:
        return json.load(f)


class Save:
    """The prefs store of DATA_DIR, made if missing; commit() keeps what was put."""

    def __init__(self, data_dir):
        os.makedirs(data_dir, exist_ok=True)
        self.db = sqlite3.connect(os.path.join(data_dir, "prefs.sqlite"))
        self.db.execute(
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID")

    def put(self, key, kind, value):
        self.db.execute("INSERT INTO prefs(key, type, value) VALUES(?, ?, ?) "
                        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                        (key, kind, value))

    def put_json(self, key, record):
        self.put(key, 2, json.dumps(record, separators=(",", ":")))

    def commit(self):
        self.db.commit()
