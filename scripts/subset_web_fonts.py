#!/usr/bin/python3
"""Makes the web build's fonts: the Noto fonts the game draws with, cut down to the
characters it can show (every text of assets/, which holds the 13 translations, and
every text and icon written in the code), under the same folder names the desktop
finds them in, so the page packs them at the paths the renderer opens.

    subset_web_fonts.py SOURCE_ROOT OUTPUT_FOLDER [CACHE_FOLDER]

Cutting takes about a minute, so with a cache folder each cut is kept there under a key
made of the characters, the source fonts and this script; a later build (another clone,
too) that needs the same cut copies it instead.
"""
import hashlib
import os
import shutil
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


KEPT_CUTS = 4  # the cache keeps this many of the newest cuts


def cut_key(text):
    h = hashlib.sha256()
    with open(__file__, "rb") as f:
        h.update(f.read())
    h.update(text.encode("utf-8"))
    for rel in FONTS:
        st = os.stat(os.path.join(SYSTEM_FONTS, rel))
        h.update(f"{rel} {st.st_size} {st.st_mtime_ns}".encode())
    return h.hexdigest()[:24]


def copy_fonts(src, dst):
    for rel in FONTS:
        os.makedirs(os.path.dirname(os.path.join(dst, rel)), exist_ok=True)
        shutil.copyfile(os.path.join(src, rel), os.path.join(dst, rel))


def keep_in_cache(cache, key, out):
    """Stores a finished cut (written aside, then renamed, so a cut half written by an
    interrupted build is never taken), and drops the oldest beyond KEPT_CUTS."""
    os.makedirs(cache, exist_ok=True)
    part = os.path.join(cache, f".{key}.{os.getpid()}")
    copy_fonts(out, part)
    try:
        os.rename(part, os.path.join(cache, key))
    except OSError:  # another build stored the same cut meanwhile
        shutil.rmtree(part, ignore_errors=True)
    cuts = sorted((e for e in os.scandir(cache) if e.is_dir() and not e.name.startswith(".")),
                  key=lambda e: e.stat().st_mtime, reverse=True)
    for old in cuts[KEPT_CUTS:]:
        shutil.rmtree(old.path, ignore_errors=True)


def main():
    root, out = sys.argv[1], sys.argv[2]
    cache = sys.argv[3] if len(sys.argv) > 3 else None
    text = characters(root)
    key = cut_key(text)
    if cache and os.path.isdir(os.path.join(cache, key)):
        copy_fonts(os.path.join(cache, key), out)
        os.utime(os.path.join(cache, key))  # recently used: kept longest
        print(f"fonts: the cut {key} kept from an earlier build")
        return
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
    if cache:
        keep_in_cache(cache, key, out)


if __name__ == "__main__":
    main()
