#!/usr/bin/env bash
# Shared set-up for ./play and ./test: installs the Debian packages that are
# missing (as root; otherwise prints the apt-get line and stops), then configures
# and builds into build/.
set -euo pipefail

# What the game needs to build and run.
GAME_PACKAGES=(cmake make g++ pkg-config libsdl2-dev libsdl2-ttf-dev libepoxy-dev nlohmann-json3-dev
  libsqlite3-dev libstb-dev fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji libgl1-mesa-dri)
# What the tests and benchmarks add: GoogleTest, an X server for the pictures, and
# LLVM's linker, which links the test programs several times as fast.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xauth lld)
PACKAGES=("${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}")

# install_missing [PACKAGE...]: the given packages, or all of PACKAGES.
install_missing() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}")
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Farm to Shelf needs these Debian packages:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y --no-install-recommends "${missing[@]}"
}

# build [CMAKE_OPTION...]: configures build/ and builds everything in it.
build() {
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  local jobs
  # FTS_JOBS caps the parallel jobs on a shared machine.
  jobs=${FTS_JOBS:-$(nproc 2>/dev/null || echo 2)}
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$root/build" -j "$jobs" ${FTS_BUILD_TARGET:+--target "$FTS_BUILD_TARGET"}
}

# build_game: the game alone, in the same build/ (the tests stay configured when
# GoogleTest is there, but are not built).
build_game() {
  FTS_BUILD_TARGET=farmtoshelf build "$@"
}
