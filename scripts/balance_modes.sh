#!/usr/bin/env bash
# Plays the built-in player on fresh saves for seeds 1 to 5 in the three ways a
# player meets the rewarded ads: simulated ads (the default), no ad network
# (--ads none) and a player who declines every ad (--decline-ads). Prints one line
# per run (first purchase, longest wait between purchases, all 23 quests) and, with
# a folder given, writes each run's balance.csv and chart under it.
# Usage: scripts/balance_modes.sh [REPORT_DIR]   (FTS_JOBS runs at once, default 4)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/farmtoshelf"
[ -x "$game" ] || { echo "build the game first: $game is missing" >&2; exit 1; }
reports="${1:-}"
jobs="${FTS_JOBS:-4}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

declare -A flags=([simulated]="" [none]="--ads none" [decline]="--decline-ads")
runs=()
for mode in simulated none decline; do
  for seed in 1 2 3 4 5; do runs+=("$mode $seed"); done
done

play() {
  local mode=$1 seed=$2 extra=()
  if [ -n "$reports" ]; then extra=(--balance-report "$reports/$mode-seed$seed"); fi
  # shellcheck disable=SC2086
  SDL_AUDIODRIVER=dummy "$game" --headless --autoplay --seed "$seed" ${flags[$mode]} "${extra[@]}" \
    >"$out/$mode-$seed.txt" 2>&1
}

running=0
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086
  play $run &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

# One row per run and shop: the first shop, then the second from the moment the
# player arrives there (the summary lines come once per shop, in that order).
printf '%-10s %4s %-6s  %-14s %-12s %s\n' mode seed shop "first purchase" "longest wait" "all quests"
for run in "${runs[@]}"; do
  read -r mode seed <<<"$run"
  f="$out/$mode-$seed.txt"
  for shop in 1 2; do
    first=$(sed -n 's/.*first purchase at \([^,]*\),.*/\1/p' "$f" | sed -n "${shop}p")
    wait_=$(sed -n 's/.*longest wait between purchases \([0-9:]*\).*/\1/p' "$f" | sed -n "${shop}p")
    all=$(sed -n 's/.*quests claimed\(.*\)/\1/p' "$f" | sed -n "${shop}p" | sed -n 's/.*(all by \([^)]*\)).*/\1/p')
    [ -n "$first" ] || continue
    printf '%-10s %4s %-6s  %-14s %-12s %s\n' "$mode" "$seed" "Scene$shop" "$first" "$wait_" "${all:-unfinished}"
  done
done
