#!/usr/bin/env bash
# Kills a headless autoplay run with SIGKILL at random moments, again and again on one
# data folder, restarting it each time, and checks the save after every kill: it reads,
# nothing was moved aside, money is never below 0, every record is within its ranges,
# the quest record has 23 entries, the three task files read, and no built area or
# claimed quest was lost since the kill before.
# Usage: scripts/crash_check.sh [KILLS]   (default 20; the game must be built in build/,
# or set FTS_GAME to the binary). Exits non-zero at the first bad save, keeping the
# folder for a look.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${FTS_GAME:-$root/build/farmtoshelf}"
kills="${1:-20}"
[ -x "$game" ] || { echo "crash check: no game binary at $game (run ./test first)" >&2; exit 2; }
[[ "$kills" =~ ^[0-9]+$ ]] || { echo "usage: $0 [KILLS]" >&2; exit 2; }

dir="$(mktemp -d "${TMPDIR:-/tmp}/fts-crash-XXXXXX")"
export SDL_AUDIODRIVER=dummy
RANDOM=$$  # a different schedule each run; the seed is printed on failure
seed=$RANDOM
RANDOM=$seed

fail() {
  echo "crash check: after kill $1: $2 (schedule seed $seed; the save is kept in $dir)" >&2
  exit 1
}

# Checks the save printed by --print-save against the previous one; writes the
# built areas and claimed quests of this save to $dir.check/kept.
check_save() {
  local n="$1" out
  out="$("$game" --print-save --data-dir "$dir" 2>&1)" || fail "$n" "the save does not read: $out"
  if compgen -G "$dir/*.damaged-*" >/dev/null; then fail "$n" "something was moved aside: $(ls "$dir")"; fi
  local problems
  problems="$(awk -F'\t' -v kept="$dir.check/kept" -v next_kept="$dir.check/kept.new" '
    function member(json, name,   m) {
      if (match(json, "\"" name "\":-?[0-9]+")) return substr(json, RSTART + length(name) + 3, RLENGTH - length(name) - 3) + 0
      bad = bad "record without " name ": " json "\n"; return 0
    }
    BEGIN { while ((getline line < kept) > 0) was[line] = 1 }
    $1 == "Scene1/moneyCount" { if ($2 != "int" || $3 < 0) bad = bad "money " $3 "\n" }
    $1 ~ /^Scene1\/[A-Za-z]+[0-9]+$/ && $2 == "string" {
      state = member($3, "areaState")
      if (state < 0 || state > 2) bad = bad $1 " in state " state "\n"
      if (member($3, "needMoney") < 0 || member($3, "pushCount") < 0 || member($3, "pushCount1") < 0 || member($3, "getCount") < 0)
        bad = bad $1 " holds a count below 0: " $3 "\n"
      if (state == 2) now["built " $1] = 1
    }
    $1 ~ /^Scene1\/(Player|Employee|Cashier)[0-9]+$/ && $2 == "int" { if ($3 < 0 || $3 > 8) bad = bad $1 " at level " $3 "\n" }
    $1 == "Scene1/Scene1MainQuests" {
      list = substr($3, 2, length($3) - 2); count = split(list, flag, ",")
      if ($3 !~ /^\[.*\]$/ || count != 23) bad = bad "the quest record is not 23 flags: " $3 "\n"
      for (i = 1; i <= count; ++i) {
        if (flag[i] != "true" && flag[i] != "false") bad = bad "quest " i " reads " flag[i] "\n"
        if (flag[i] == "true") now["claimed quest " i] = 1
      }
    }
    $1 ~ /^TaskData[0-2]\.SaveData$/ {
      ++tasks
      if ($2 !~ /^\{"curCount":[0-9]+,"isAcquired":(true|false),"requestCount":[0-9]+,"taskType":[0-5]\}$/)
        bad = bad $1 " does not read: " $2 "\n"
    }
    END {
      if (tasks != 3) bad = bad "task files listed: " tasks "\n"
      for (k in was) if (!(k in now)) bad = bad "lost: " k "\n"
      for (k in now) print k > next_kept
      printf "%s", bad
    }' <<<"$out")"
  [ -z "$problems" ] || fail "$n" "$problems"
  mv -f "$dir.check/kept.new" "$dir.check/kept" 2>/dev/null || : >"$dir.check/kept"
}

mkdir -p "$dir.check"
: >"$dir.check/kept"
finished=0
for ((n = 1; n <= kills; ++n)); do
  "$game" --headless --autoplay --ads none --seed "$n" --seconds 36000 --data-dir "$dir" >/dev/null 2>&1 &
  pid=$!
  # Between 0.05 and 1.5 s of wall time: from the first frames to deep in a play session.
  sleep "$(printf '0.%03d' $((50 + RANDOM % 950)))"
  if [ $((RANDOM % 3)) -eq 0 ]; then sleep 0.5; fi
  # The first run gets far enough to have drawn the day's tasks.
  if [ "$n" -eq 1 ]; then sleep 1; fi
  if kill -KILL "$pid" 2>/dev/null; then :; else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null || true
  check_save "$n"
done
echo "crash check: $kills kills on one save ($finished runs had ended by themselves), every save sound"
rm -rf "$dir" "$dir.check"
