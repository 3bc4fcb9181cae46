#!/usr/bin/env bash
# Start-up of the window game at 1080 x 1920 on the machine's OpenGL (Mesa's software
# renderer here): how long from the process start to the first frame of the loading
# screen, the processor time the process and the thread that showed it had spent by
# then (steadier than the wall clock on a loaded machine), and the window's peak
# memory (VmHWM) over a few seconds of play. Runs the game RUNS times, each on a fresh
# save whose window is 1080 x 1920, pinned to the CPUS given, and prints each run and
# the medians. The moments come from the probe the bench folder builds
# (start_probe.cpp, preloaded), so any build of the game, older ones too, is timed the
# same way: PROBE names it when it is not in BUILD_DIR/bench. Needs a display; without
# one it runs itself under xvfb-run on a screen taller than the window.
# Usage: bench/start_bench.sh [BUILD_DIR] [RUNS] [CPUS] [SECONDS]   (defaults: build 7 0,1 5)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-7}
cpus=${3:-0,1}
seconds=${4:-5}
game="$build/farmtoshelf"
probe=${PROBE:-$build/bench/libfts_start_probe.so}
[ -x "$game" ] || { echo "no game in $build (build it first)" >&2; exit 1; }
[ -f "$probe" ] || { echo "no start probe at $probe (build the bench folder, or set PROBE)" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1200x2000x24' "$0" "$build" "$runs" "$cpus" "$seconds"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} LP_NUM_THREADS=${LP_NUM_THREADS:-2}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
firsts=() peaks=() cpus_all=() cpus_main=()
for run in $(seq 1 "$runs"); do
  save="$tmp/save-$run"
  mkdir -p "$save"
  echo '{"width": 1080, "height": 1920, "fullscreen": false}' >"$save/window.json"
  started=$(date +%s.%N)
  FTS_START_PROBE_OUT="$tmp/probe-$run" LD_PRELOAD="$probe" taskset -c "$cpus" "$game" --data-dir "$save" \
    --seconds "$seconds" >/dev/null 2>"$tmp/log-$run" || { cat "$tmp/log-$run" >&2; exit 1; }
  first=$(awk '/^first frame at/ {print $4}' "$tmp/probe-$run")
  peak=$(awk '/^peak memory:/ {print $3}' "$tmp/probe-$run")
  [ -n "$first" ] && [ -n "$peak" ] || { echo "run $run: the probe saw no frame or no exit" >&2; exit 1; }
  # An older probe (PROBE) writes no processor times: those columns are left out.
  cpu=$(awk '/^processor time by then:/ {print $5}' "$tmp/probe-$run")
  cpu_main=$(awk '/^processor time by then:/ {print $9}' "$tmp/probe-$run")
  ms=$(echo "$first $started" | awk '{printf "%.0f", ($1 - $2) * 1000}')
  echo "run $run: first frame after $ms ms${cpu:+ (processor $cpu ms, its thread $cpu_main ms)}, peak memory $peak MB"
  firsts+=("$ms")
  peaks+=("$peak")
  [ -z "$cpu" ] || { cpus_all+=("$cpu"); cpus_main+=("$cpu_main"); }
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
cpu_text=""
[ "${#cpus_all[@]}" -eq 0 ] || cpu_text=" (processor $(median "${cpus_all[@]}") ms, its thread $(median "${cpus_main[@]}") ms)"
echo "median: first frame after $(median "${firsts[@]}") ms$cpu_text, peak memory $(median "${peaks[@]}") MB"
