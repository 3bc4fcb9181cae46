#!/usr/bin/env bash
# Speed of the headless simulation in game seconds per wall second, on a fresh save
# and on the fully built shop (scripts/make_built_save.py), pinned to one core.
#   bench/headless_bench.sh [BUILD_DIR] [GAME_SECONDS] [RUNS] [CPU]
# Prints every run and the median per save. The wall time counts the whole process
# after start-up: the loading scene, building Scene1 and the game seconds asked for.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-3000}"
runs="${3:-5}"
cpu="${4:-0}"
game="$build/farmtoshelf"
[ -x "$game" ] || { echo "no game binary at $game (build first)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/scripts/make_built_save.py" "$work/built-template" >/dev/null

run_one() {  # save-kind -> game seconds per wall second
  local dir="$work/run"
  rm -rf "$dir"
  if [ "$1" = built ]; then cp -r "$work/built-template" "$dir"; else mkdir -p "$dir"; fi
  local line
  line="$(taskset -c "$cpu" "$game" --headless --seconds "$seconds" --ads none --disable-ads 1 \
    --data-dir "$dir" --now 2026-12-01T10:00:00)"
  # "game seconds: 3000.0, wall time: 1.23 s, money: 10"
  awk -v l="$line" 'BEGIN { split(l, f, /[:,] */); printf "%.0f\n", f[2] / f[4] }'
}

for kind in fresh built; do
  results=()
  for _ in $(seq "$runs"); do results+=("$(run_one "$kind")"); done
  median="$(printf '%s\n' "${results[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
  echo "$kind save: ${results[*]} x real time; median ${median}x"
done
