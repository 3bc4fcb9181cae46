#!/usr/bin/env bash
# Builds the Debian package farmtoshelf_<version>_<arch>.deb in build-deb/: a release
# build of the game alone (no tests), installed under /usr by CPack.
# Install it with: sudo apt-get install ./build-deb/farmtoshelf_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/setup.sh"
install_missing
jobs=${FTS_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$root" -B "$root/build-deb" -DCMAKE_BUILD_TYPE=Release -DFTS_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-deb" -j "$jobs" --target farmtoshelf
(cd "$root/build-deb" && cpack -G DEB)
ls "$root"/build-deb/farmtoshelf_*.deb
