#!/usr/bin/env bash
# Plays the built-in player on fresh saves in the three ways a player meets the
# rewarded ads: simulated ads (the default), no ad network (--ads none) and a player
# who declines every ad (--decline-ads), at the built-in player's quick pace and at a
# person's pace (--player-pace human), through both shops. Prints one line per run and
# shop (first purchase, longest wait between purchases and where it starts, the whole
# quest line; the second shop counted from the player's arrival) and, per shop, mode
# and pace, the worst case and the 90th percentile of each figure, each checked
# against the pacing rules. With a folder given, writes each run's balance.csv and
# chart under it.
# Usage: scripts/balance_modes.sh [--seeds N] [--paces "quick human"] [REPORT_DIR]
#   (seeds 1 to N, default 30; FTS_JOBS runs at once, default 4)
# Exits 1 when a run breaks a rule.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/farmtoshelf"
seeds=30
paces="quick human"
reports=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds="$2"; shift 2 ;;
    --paces) paces="$2"; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) reports="$1"; shift ;;
  esac
done
[[ "$seeds" =~ ^[1-9][0-9]*$ ]] || { echo "--seeds needs a whole number above 0" >&2; exit 2; }
[ -x "$game" ] || { echo "build the game first: $game is missing" >&2; exit 1; }
jobs="${FTS_JOBS:-4}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

declare -A flags=([simulated]="" [none]="--ads none" [decline]="--decline-ads")
runs=()
for pace in $paces; do
  for mode in simulated none decline; do
    for seed in $(seq 1 "$seeds"); do runs+=("$pace $mode $seed"); done
  done
done

play() {
  local pace=$1 mode=$2 seed=$3 extra=()
  if [ -n "$reports" ]; then extra=(--balance-report "$reports/$pace-$mode-seed$seed"); fi
  # shellcheck disable=SC2086
  SDL_AUDIODRIVER=dummy "$game" --headless --autoplay --seed "$seed" --player-pace "$pace" ${flags[$mode]} \
    "${extra[@]}" >"$out/$pace-$mode-$seed.txt" 2>&1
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

# m:ss (or h:mm:ss) to seconds, and back.
secs() { awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }' <<<"$1"; }
clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# One row per run and shop: the first shop, then the second from the moment the player
# arrives there (the summary lines come once per shop, in that order).
printf '%-6s %-10s %4s %-6s  %-14s %-22s %s\n' pace mode seed shop "first purchase" "longest wait (from)" "all quests"
summary=()
broken=0
for shop in 1 2; do
  for pace in $paces; do
    for mode in simulated none decline; do
      firsts=() waits=() alls=()
      for seed in $(seq 1 "$seeds"); do
        f="$out/$pace-$mode-$seed.txt"
        first=$(sed -n 's/.*first purchase at \([^,]*\),.*/\1/p' "$f" | sed -n "${shop}p")
        wait_=$(sed -n 's/.*longest wait between purchases \([0-9:]*\).*/\1/p' "$f" | sed -n "${shop}p")
        from=$(sed -n 's/.*longest wait between purchases [0-9:]* (from \([0-9:]*\)).*/\1/p' "$f" | sed -n "${shop}p")
        all=$(sed -n 's/.*quests claimed\(.*\)/\1/p' "$f" | sed -n "${shop}p" | sed -n 's/.*(all by \([^)]*\)).*/\1/p')
        printf '%-6s %-10s %4s %-6s  %-14s %-22s %s\n' "$pace" "$mode" "$seed" "Scene$shop" "${first:-never}" \
          "${wait_:-?} (${from:-?})" "${all:-unfinished}"
        firsts+=("$(secs "${first:-999:00}")")
        waits+=("$(secs "${wait_:-999:00}")")
        alls+=("$(secs "${all:-999:00}")")
      done
      # The rules: a first purchase within 1:00; no wait over 5:00 (6:00 with ads
      # declined); the quest line in 40 to 90 minutes (120 with ads declined).
      maxWait=300 maxAll=5400
      if [ "$mode" = decline ]; then maxWait=360 maxAll=7200; fi
      line="Scene$shop $pace $mode"
      for figure in firsts waits alls; do
        declare -n values=$figure
        sorted=$(printf '%s\n' "${values[@]}" | sort -n)
        worst=$(tail -n 1 <<<"$sorted")
        best=$(head -n 1 <<<"$sorted")
        p90=$(sed -n "$(((${#values[@]} * 9 + 9) / 10))p" <<<"$sorted")
        ok=yes
        case $figure in
          firsts) [ "$worst" -le 60 ] || ok=NO ;;
          waits) [ "$worst" -le "$maxWait" ] || ok=NO ;;
          alls) { [ "$worst" -le "$maxAll" ] && [ "$best" -ge 2400 ]; } || ok=NO ;;
        esac
        [ "$ok" = yes ] || broken=1
        line+=" | $(clock "$p90") $(clock "$worst") $ok"
      done
      summary+=("$line")
    done
  done
done
echo
echo "seeds 1-$seeds: 90th percentile, worst case and whether the worst meets the rule"
printf '%-6s %-6s %-10s | %-22s | %-22s | %s\n' shop pace mode "first purchase" "longest wait" "all quests"
for line in "${summary[@]}"; do
  read -r shop pace mode rest <<<"$line"
  IFS='|' read -r _ a b c <<<"$rest"
  printf '%-6s %-6s %-10s | %-22s | %-22s | %s\n' "$shop" "$pace" "$mode" "${a# }" "${b# }" "${c# }"
done
exit "$broken"
