#!/usr/bin/env bash
# Builds the web page of the game into build-web/ (farmtoshelf.html, .js, .wasm, .data).
# On a fresh machine it installs what is missing (Debian's emscripten, the font subsetter),
# fetches the Debian sources of SDL2, SDL2_ttf, FreeType, HarfBuzz, libpng, zlib and SQLite,
# and builds them once for WebAssembly into a kept prefix outside the repository
# ($FTS_WEB_PREFIX, by default ~/.cache/farmtoshelf-web); later runs reuse it.
#   scripts/build_web.sh            build the page
#   scripts/build_web.sh --libs     only make sure the libraries are built
#   scripts/build_web.sh --serve    build, then serve build-web/ on 127.0.0.1 and print the address
#   scripts/build_web.sh --compile  only compile the game's files for the web against the kept
#                                   libraries (no fonts, no link): a quick check that a change
#                                   still builds for the page; exits 3 when the libraries are
#                                   not built, as it does not build them
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PREFIX="${FTS_WEB_PREFIX:-$HOME/.cache/farmtoshelf-web}"
JOBS="${FTS_JOBS:-$(nproc)}"
OUT="${FTS_WEB_BUILD:-$ROOT/build-web}"
MODE="${1:-}"
case "$MODE" in
  "" | --libs | --serve | --compile) ;;
  *) echo "usage: $0 [--libs | --serve | --compile]" >&2; exit 2 ;;
esac
# Bumped when the set of libraries or how they are built changes: a prefix made by an
# older recipe is rebuilt.
RECIPE=1
export NODE_PATH=/usr/share/nodejs
export DEBIAN_FRONTEND=noninteractive

say() { echo "build_web: $*"; }
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# --- Tools ---------------------------------------------------------------------------
# ccache keeps the page's compiled files between builds, also across fresh clones (it
# knows a file by its contents, where make goes by dates, which a clone renews).
# The fonts are the desktop's own Noto ones, cut down for the page.
# SQLite's single-file source is made from its tree by a host C compiler and tclsh.
TOOLS=(emscripten python3-fonttools dpkg-dev cmake make ccache gcc libc6-dev tcl fonts-noto-core fonts-noto-cjk
  fonts-noto-color-emoji)
missing=()
for p in "${TOOLS[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The font subsetter: Debian's fonttools module (the pyenv python may lack it).
PYTHON=/usr/bin/python3

# --- Libraries -----------------------------------------------------------------------
# The source packages are fetched from the same mirrors and suites as the binary ones.
add_deb_src() {
  local list=/etc/apt/sources.list.d/farmtoshelf-src.sources
  if grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  say "adding deb-src entries for the library sources"
  local tmp
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp"
    echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
    [ -s "$tmp.list" ] && as_root cp "$tmp.list" /etc/apt/sources.list.d/farmtoshelf-src.list
  fi
  [ -s "$tmp" ] && as_root cp "$tmp" "$list"
  rm -f "$tmp" "$tmp.list"
  as_root apt-get update -qq
}

# Source package name and the version to fetch ("" for the newest served).
SOURCES=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "freetype"
  "harfbuzz"
  "libsdl2"
  "libsdl2-ttf"
  "sqlite3"
)

fetch_source() {  # $1: name[=version]  -> prints the unpacked folder
  local wanted=$1 name=${1%%=*}
  local dir
  dir=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "${name}-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$SRC" && apt-get source -qq --download-only "$wanted" >/dev/null 2>&1 || apt-get source -qq --download-only "$name" >/dev/null)
    (cd "$SRC" && for dsc in "${name}"_*.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done)
    dir=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "${name}-[0-9]*" | head -1)
  fi
  echo "$dir"
}

build_libraries() {
  add_deb_src
  SRC="$PREFIX/src"
  rm -rf "$PREFIX/include" "$PREFIX/lib" "$PREFIX/recipe"
  mkdir -p "$SRC" "$PREFIX/include" "$PREFIX/lib"
  for s in "${SOURCES[@]}"; do fetch_source "$s" >/dev/null; done
  local P=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF)
  local d
  d=$(fetch_source zlib)
  say "zlib"
  # Debian's tree lacks the files zlib's own CMake list names for Windows: compile it directly.
  mkdir -p "$d/b"
  cp "$d/zconf.h.in" "$d/zconf.h"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$d/$c.c" -o "$d/b/$c.o"
  done
  emar rcs "$PREFIX/lib/libz.a" "$d"/b/*.o
  cp "$d/zlib.h" "$d/zconf.h" "$PREFIX/include/"

  d=$(fetch_source libpng1.6)
  say "libpng"
  emcmake cmake -S "$d" -B "$d/b" "${P[@]}" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" >/dev/null
  cmake --build "$d/b" -j "$JOBS" >/dev/null
  cmake --install "$d/b" >/dev/null

  d=$(fetch_source freetype)
  say "FreeType"
  emcmake cmake -S "$d" -B "$d/b" "${P[@]}" -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" \
    -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" >/dev/null
  cmake --build "$d/b" -j "$JOBS" >/dev/null
  cmake --install "$d/b" >/dev/null

  d=$(fetch_source harfbuzz)
  say "HarfBuzz"
  emcmake cmake -S "$d" -B "$d/b" "${P[@]}" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF >/dev/null
  cmake --build "$d/b" -j "$JOBS" >/dev/null
  cmake --install "$d/b" >/dev/null

  d=$(fetch_source libsdl2)
  say "SDL2"
  emcmake cmake -S "$d" -B "$d/b" "${P[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >/dev/null
  cmake --build "$d/b" -j "$JOBS" >/dev/null
  cmake --install "$d/b" >/dev/null

  d=$(fetch_source libsdl2-ttf)
  say "SDL2_ttf"
  emcmake cmake -S "$d" -B "$d/b" "${P[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" >/dev/null
  cmake --build "$d/b" -j "$JOBS" >/dev/null
  cmake --install "$d/b" >/dev/null

  d=$(fetch_source sqlite3)
  say "SQLite"
  (cd "$d" && { [ -f sqlite3.c ] || { ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null; }; })
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$d/sqlite3.c" -o "$d/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$d/sqlite3.o"
  cp "$d/sqlite3.h" "$PREFIX/include/"

  # Header-only libraries come from the machine's own Debian packages.
  cp -r /usr/include/nlohmann "$PREFIX/include/"
  mkdir -p "$PREFIX/include/stb"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_easy_font.h "$PREFIX/include/stb/"
  rm -rf "$SRC"
  echo "$RECIPE" >"$PREFIX/recipe"
  say "libraries built into $PREFIX"
}

if ! dpkg -s nlohmann-json3-dev libstb-dev >/dev/null 2>&1; then
  as_root apt-get install -y -qq --no-install-recommends nlohmann-json3-dev libstb-dev
fi
if [ "$MODE" = --compile ] && [ "$(cat "$PREFIX/recipe" 2>/dev/null)" != "$RECIPE" ]; then
  say "not checked: the web libraries are not built in $PREFIX (scripts/build_web.sh --libs builds them once)"
  exit 3
fi
if [ "$(cat "$PREFIX/recipe" 2>/dev/null)" != "$RECIPE" ]; then
  start=$(date +%s)
  build_libraries
  say "libraries took $(($(date +%s) - start)) s"
fi
[ "$MODE" = --libs ] && exit 0

# --- The page ------------------------------------------------------------------------
# The compile-only check builds in a folder of its own, unoptimised (about half the
# time of the page's -O3; Emscripten's clang warns alike, and NDEBUG stays defined, so
# the same warnings stop it).
BUILD_TYPE=(-DCMAKE_BUILD_TYPE=Release)
if [ "$MODE" = --compile ]; then
  OUT="${FTS_WEB_CHECK_BUILD:-$ROOT/build-web-check}"
  BUILD_TYPE=(-DCMAKE_BUILD_TYPE=Check "-DCMAKE_CXX_FLAGS_CHECK=-O0 -DNDEBUG")
  say "compiling the game's files for the web in $OUT"
else
  say "building the page into $OUT"
fi
# Emscripten runs its clang through ccache; the cache lives beside the libraries, and
# paths under the checkout are taken relative, so another clone hits it too.
export EM_COMPILER_WRAPPER=ccache CCACHE_DIR="$PREFIX/ccache" CCACHE_BASEDIR="$ROOT" CCACHE_MAXSIZE=2G
unset CMAKE_CXX_COMPILER_LAUNCHER  # CI's launcher for the desktop builds would wrap em++ itself
# Warnings stop the page's build as they stop the desktop's (Emscripten's clang also
# reports what GCC does not, such as an unused constant).
mkdir -p "$OUT"
emcmake cmake -S "$ROOT" -B "$OUT" "${BUILD_TYPE[@]}" -DFTS_BUILD_TESTS=OFF -DFTS_WERROR=ON \
  -DFTS_WEB_PREFIX="$PREFIX" >"$OUT/configure.log" 2>&1 || { cat "$OUT/configure.log"; exit 1; }
rm -f "$OUT/configure.log"
ccache --zero-stats >/dev/null
compiled_anew() {
  ccache --print-stats | awk -F'\t' '$1 ~ /^(direct|preprocessed)_cache_hit$/ {hits += $2}
    $1 == "cache_miss" {misses += $2} END {printf "%d kept from an earlier build, %d compiled anew", hits, misses}'
}
if [ "$MODE" = --compile ]; then
  # The libraries of the game and the front end, and the program's own files as objects
  # (make's per-file targets), so nothing is linked and no font is cut.
  objects=()
  for f in "$ROOT"/app/main.cpp "$ROOT"/app/desktop_*.cpp; do objects+=("app/$(basename "$f").o"); done
  start=$(date +%s)
  cmake --build "$OUT" -j "$JOBS" --target fts_app fts_render "${objects[@]}"
  say "the game's files compile for the web ($(($(date +%s) - start)) s; $(compiled_anew))"
  exit 0
fi
cmake --build "$OUT" -j "$JOBS" --target farmtoshelf
say "of the files compiled, $(compiled_anew)"
page=(farmtoshelf.html farmtoshelf.js farmtoshelf.wasm farmtoshelf.data)
total=0
for f in "${page[@]}"; do total=$((total + $(gzip -9c "$OUT/$f" | wc -c))); done
say "page ready: $OUT/farmtoshelf.html ($(du -cb "${page[@]/#/$OUT/}" | tail -1 | cut -f1) bytes, $total gzip-compressed)"

if [ "$MODE" = --serve ]; then
  PORT="${FTS_WEB_PORT:-8080}"
  say "serving on http://127.0.0.1:$PORT/farmtoshelf.html (Ctrl+C stops)"
  exec "$PYTHON" -m http.server "$PORT" --bind 127.0.0.1 --directory "$OUT"
fi
