#!/usr/bin/python3
"""Makes the web build's fonts: the Noto fonts the game draws with, cut down to the
characters it can show (every text of assets/, which holds the 13 translations, and
every text and icon written in the code), under the same folder names the desktop
finds them in, so the page packs them at the paths the renderer opens.

    subset_web_fonts.py SOURCE_ROOT OUTPUT_FOLDER
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FONTS = [
    "truetype/noto/NotoSans-Regular.ttf",
    "truetype/noto/NotoSans-Bold.ttf",
    "truetype/noto/NotoSansArabic-Regular.ttf",
    "truetype/noto/NotoSansArabic-Bold.ttf",
    "truetype/noto/NotoSansDevanagari-Regular.ttf",
    "truetype/noto/NotoSansDevanagari-Bold.ttf",
    "opentype/noto/NotoSansCJK-Regular.ttc",
    "opentype/noto/NotoSansCJK-Bold.ttc",
    "truetype/noto/NotoColorEmoji.ttf",
]
SYSTEM_FONTS = "/usr/share/fonts"
# The game's text and icons live in these folders; assets/ holds every translation.
TEXT_FOLDERS = ["assets", "app", "ads", "areas", "characters", "core", "engine", "production",
                "progression", "render", "scene", "staff", "store", "ui"]
TEXT_ENDINGS = (".json", ".cpp", ".h")


def characters(root):
    chars = set(chr(c) for c in range(0x20, 0x7F))  # numbers, prices and anything typed
    chars.update(chr(c) for c in range(0xA0, 0x100))
    for folder in TEXT_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith(TEXT_ENDINGS):
                    with open(os.path.join(base, name), encoding="utf-8", errors="ignore") as f:
                        chars.update(f.read())
    return "".join(sorted(c for c in chars if c >= " "))


def options():
    o = subset.Options()
    o.layout_features = ["*"]  # shaping (Arabic joining, Devanagari conjuncts, emoji sequences)
    o.name_IDs = ["*"]
    o.notdef_outline = True
    o.glyph_names = False
    o.hinting = False  # drawn at large sizes on a scaled canvas: hints do not pay
    o.ignore_missing_unicodes = True
    return o


def cut(font, text):
    s = subset.Subsetter(options())
    s.populate(text=text)
    s.subset(font)
    return font


def main():
    root, out = sys.argv[1], sys.argv[2]
    text = characters(root)
    for rel in FONTS:
        src = os.path.join(SYSTEM_FONTS, rel)
        dst = os.path.join(out, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if rel.endswith(".ttc"):
            # The collection keeps its faces in order: the renderer opens them by number.
            collection = TTCollection(src)
            kept = TTCollection()
            kept.fonts = [cut(face, text) for face in collection.fonts]
            kept.save(dst)
        else:
            cut(TTFont(src), text).save(dst)
        print(f"{rel}: {os.path.getsize(src) // 1024} KB -> {os.path.getsize(dst) // 1024} KB")


if __name__ == "__main__":
    main()
