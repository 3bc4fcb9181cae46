#!/usr/bin/env bash
# Instructions of the headless built shop (scripts/make_built_save.py) counted by
# callgrind, beside the wall-clock speed of the same build on one core. Instruction
# counts hardly move with the machine's load, so they compare builds where seconds
# on a shared machine do not.
#   bench/instructions_bench.sh [BUILD_DIR] [GAME_SECONDS] [RUNS] [CPU]
# GAME_SECONDS (default 300) is what callgrind counts; RUNS (default 3) wall-clock
# runs of 3000 game seconds each go beside it, pinned to core CPU (default 0).
# Prints the whole process's instructions (start-up, loading scene and Scene1's
# building included) and the instructions of one game second of the shop, from the
# difference between a run of GAME_SECONDS and one of 10 game seconds.
set -euo pipefail

command -v valgrind >/dev/null || { echo "valgrind is missing (apt-get install valgrind)" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.sh"
bench_setup 300 3 "$@"
[ "$seconds" -gt 10 ] || { echo "GAME_SECONDS must be more than 10 (one game second is the difference from 10)" >&2; exit 2; }

count() {  # game seconds -> instructions of the whole process
  bench_run_dir built
  SDL_AUDIODRIVER=dummy valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "$game" --headless --seconds "$1" --ads none --disable-ads 1 --data-dir "$work/run" \
    --now 2026-12-01T10:00:00 >/dev/null 2>"$work/valgrind.txt"
  # "==123== Collected : 864123456"
  sed -n 's/^==[0-9]*== Collected : \([0-9]*\).*/\1/p' "$work/valgrind.txt"
}

total="$(count "$seconds")"
short="$(count 10)"
per_second=$(((total - short) / (seconds - 10)))
echo "built shop, $seconds game seconds: $total instructions ($((total / 1000000)) M);" \
  "one game second of the shop: $per_second"
"$root/bench/headless_bench.sh" "$build" 3000 "$runs" "$cpu" | grep '^built'
