#!/usr/bin/env bash
# Speed of the headless simulation in game seconds per wall second, on a fresh save
# and on the fully built shop (scripts/make_built_save.py), pinned to one core.
#   bench/headless_bench.sh [BUILD_DIR] [GAME_SECONDS] [RUNS] [CPU]
# Prints every run and the median per save. The wall time counts the whole process
# after start-up: the loading scene, building Scene1 and the game seconds asked for.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/bench_common.sh"
bench_setup 3000 5 "$@"

run_one() {  # save-kind -> game seconds per wall second
  bench_run_dir "$1"
  local line
  line="$(taskset -c "$cpu" "$game" --headless --seconds "$seconds" --ads none --disable-ads 1 \
    --data-dir "$work/run" --now 2026-12-01T10:00:00)"
  # "game seconds: 3000.0, wall time: 1.23 s, money: 10"
  awk -v l="$line" 'BEGIN { split(l, f, /[:,] */); printf "%.0f\n", f[2] / f[4] }'
}

for kind in fresh built; do
  results=()
  for _ in $(seq "$runs"); do results+=("$(run_one "$kind")"); done
  median="$(printf '%s\n' "${results[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
  echo "$kind save: ${results[*]} x real time; median ${median}x"
done
