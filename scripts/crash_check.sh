#!/usr/bin/env bash
# Kills a headless autoplay run with SIGKILL at random moments, again and again on one
# data folder, restarting it each time, and checks the save after every kill: it reads,
# nothing was moved aside, in each shop money is never below 0, every record is within
# its ranges and the quest record has one flag per quest of that shop, the three daily
# tasks read, and no built area, claimed quest or claimed task of either shop was lost
# since the kill before. The built-in player finishes the first shop and moves on to the
# second, so the later kills fall while the dairy is played (if the save has not moved
# on by the last third of the kills, those runs start in the dairy with --shop 2); a run
# that played only the dairy must leave every key of the first shop as it was, and the
# last shop played must be a shop that is open. Every third run cannot
# write its task files (a folder stands where each file's temporary copy goes), as when
# a kill falls between a claim's commit and its task file: the save must still hold the
# claim, no task file may ever be ahead of the save, and the next start mends the files.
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

# One quest flag per quest: the first shop's line is the game's own, the others are in
# their scene files.
declare -A quests=([Scene1]=23)
for scene in "$root"/assets/scenes/Scene*.json; do
  id="$(basename "$scene" .json)"
  [ "$id" = Scene1 ] && continue
  quests[$id]="$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["quests"]))' "$scene")"
done
quest_counts=""
for id in "${!quests[@]}"; do quest_counts+="$id=${quests[$id]} "; done

fail() {
  echo "crash check: after kill $1: $2 (schedule seed $seed; the save is kept in $dir)" >&2
  exit 1
}

# Checks the save printed by --print-save against the previous one; writes the
# built areas and claimed quests of this save to $dir.check/kept.
check_save() {
  local n="$1" out
  out="$("$game" --print-save --data-dir "$dir" 2>&1)" || fail "$n" "the save does not read: $out"
  printf '%s\n' "$out" >"$dir.check/listing"
  if compgen -G "$dir/*.damaged-*" >/dev/null; then fail "$n" "something was moved aside: $(ls "$dir")"; fi
  local problems
  problems="$(awk -F'\t' -v kept="$dir.check/kept" -v next_kept="$dir.check/kept.new" -v ahead="$dir.check/ahead" \
    -v counts="$quest_counts" '
    function member(json, name,   m) {
      if (match(json, "\"" name "\":-?[0-9]+")) return substr(json, RSTART + length(name) + 3, RLENGTH - length(name) - 3) + 0
      bad = bad "record without " name ": " json "\n"; return 0
    }
    BEGIN {
      while ((getline line < kept) > 0) was[line] = 1
      n = split(counts, pairs, " ")
      for (i = 1; i <= n; ++i) { split(pairs[i], kv, "="); questCount[kv[1]] = kv[2] }
    }
    { shop = ($1 ~ /^Scene[0-9]+\//) ? substr($1, 1, index($1, "/") - 1) : "" }
    shop != "" && !(shop in questCount) { bad = bad "a key of no shop: " $1 "\n" }
    $1 == shop "/moneyCount" { if ($2 != "int" || $3 < 0) bad = bad $1 " " $3 "\n" }
    $1 ~ /^Scene[0-9]+\/[A-Za-z]+[0-9]+$/ && $2 == "string" {
      state = member($3, "areaState")
      if (state < 0 || state > 2) bad = bad $1 " in state " state "\n"
      if (member($3, "needMoney") < 0 || member($3, "pushCount") < 0 || member($3, "pushCount1") < 0 || member($3, "getCount") < 0)
        bad = bad $1 " holds a count below 0: " $3 "\n"
      if (state == 2) now["built " $1] = 1
    }
    $1 ~ /^Scene[0-9]+\/(Player|Employee|Cashier)[0-9]+$/ && $2 == "int" { if ($3 < 0 || $3 > 8) bad = bad $1 " at level " $3 "\n" }
    shop != "" && $1 == shop "/" shop "MainQuests" {
      list = substr($3, 2, length($3) - 2); count = split(list, flag, ",")
      if ($3 !~ /^\[.*\]$/ || count != questCount[shop])
        bad = bad "the quest record of " shop " is not " questCount[shop] " flags: " $3 "\n"
      for (i = 1; i <= count; ++i) {
        if (flag[i] != "true" && flag[i] != "false") bad = bad shop " quest " i " reads " flag[i] "\n"
        if (flag[i] == "true") now["claimed " shop " quest " i] = 1
      }
    }
    $1 == "openShops" { open = $3 }
    $1 == "curShop" { last = $3 }
    $1 == "taskTime" { day = $3 }
    # The save keeps each task record with the frame that changed it; its file follows.
    $1 ~ /^TaskData[0-2]$/ && $2 == "string" { stored[$1] = $3 }
    $1 ~ /^TaskData[0-2]\.SaveData$/ { ++tasks; file[substr($1, 1, 9)] = $2 }
    END {
      if (last != "" && !(last in questCount)) bad = bad "the last shop played is no shop: " last "\n"
      if (last != "" && last != "Scene1" && substr(last, 6) + 0 > open + 0)
        bad = bad "the last shop played, " last ", is not open (" open " open)\n"
      if (tasks != 3) bad = bad "task files listed: " tasks "\n"
      for (i = 0; i < 3; ++i) {
        name = "TaskData" i
        record = (name in stored) ? stored[name] : file[name]
        if (record !~ /^\{"curCount":[0-9]+,"isAcquired":(true|false),"requestCount":[0-9]+,"taskType":[0-6]\}$/)
          bad = bad name " does not read: " record "\n"
        if ((name in stored) && file[name] ~ /"isAcquired":true/ && stored[name] !~ /"isAcquired":true/)
          bad = bad name ": the task file says claimed, the save does not\n"
        if ((name in stored) && stored[name] ~ /"isAcquired":true/ && file[name] !~ /"isAcquired":true/)
          print name > ahead
        if (record ~ /"isAcquired":true/) now["claimed " name " drawn " day] = 1
      }
      # Claims of an earlier day go with the tasks of that day.
      for (k in was) if (!(k in now) && (k !~ /^claimed / || index(k, " drawn " day) > 0)) bad = bad "lost: " k "\n"
      for (k in now) print k > next_kept
      printf "%s", bad
    }' <<<"$out")"
  [ -z "$problems" ] || fail "$n" "$problems"
  mv -f "$dir.check/kept.new" "$dir.check/kept" 2>/dev/null || : >"$dir.check/kept"
}

mkdir -p "$dir.check"
: >"$dir.check/kept"
: >"$dir.check/listing"
finished=0
claims_ahead=0  # kills after which the save held a claim its task file did not
dairy_kills=0   # kills that fell while the dairy was played
for ((n = 1; n <= kills; ++n)); do
  # A run that starts in the dairy plays only the dairy: the first shop's keys must stay.
  shop_args=()
  last_shop="$(awk -F'\t' '$1 == "curShop" { print $3 }' "$dir.check/listing")"
  if [ "$last_shop" != Scene2 ] && [ $((3 * n)) -gt $((2 * kills)) ]; then
    shop_args=(--shop 2)
  fi
  dairy_run=0
  if [ "$last_shop" = Scene2 ] || [ ${#shop_args[@]} -gt 0 ]; then dairy_run=1; fi
  grep '^Scene1/' "$dir.check/listing" >"$dir.check/first-shop" || :
  "$game" --headless --autoplay --ads none --seed "$n" --seconds 36000 --data-dir "$dir" "${shop_args[@]}" >/dev/null 2>&1 &
  pid=$!
  blocked=()
  if [ $((n % 3)) -eq 1 ]; then
    for i in 0 1 2; do blocked+=("$dir/TaskData$i.SaveData.tmp-$pid"); done
    mkdir -p "${blocked[@]}"
  fi
  # Between 0.05 and 1.5 s of wall time: from the first frames to deep in a play session.
  sleep "$(printf '0.%03d' $((50 + RANDOM % 950)))"
  if [ $((RANDOM % 3)) -eq 0 ]; then sleep 0.5; fi
  # The first run gets far enough to have drawn the day's tasks.
  if [ "$n" -eq 1 ]; then sleep 1; fi
  if kill -KILL "$pid" 2>/dev/null; then
    dairy_kills=$((dairy_kills + dairy_run))
  else
    finished=$((finished + 1))
  fi
  wait "$pid" 2>/dev/null || true
  [ ${#blocked[@]} -eq 0 ] || rmdir "${blocked[@]}"
  : >"$dir.check/ahead"
  check_save "$n"
  [ -s "$dir.check/ahead" ] && claims_ahead=$((claims_ahead + 1))
  if [ "$dairy_run" -eq 1 ] && ! { grep '^Scene1/' "$dir.check/listing" || :; } | cmp -s - "$dir.check/first-shop"; then
    fail "$n" "a run in the dairy changed the first shop's keys: $(grep '^Scene1/' "$dir.check/listing" | diff "$dir.check/first-shop" - | head -20)"
  fi
done
# A last start mends every task file from the save.
"$game" --headless --seconds 1 --ads none --data-dir "$dir" >/dev/null 2>&1 || fail "$kills" "the last start failed"
out="$("$game" --print-save --data-dir "$dir" 2>&1)"
for i in 0 1 2; do
  stored="$(awk -F'\t' -v k="TaskData$i" '$1 == k && $2 == "string" { print $3 }' <<<"$out")"
  written="$(awk -F'\t' -v k="TaskData$i.SaveData" '$1 == k { print $2 }' <<<"$out")"
  [ -z "$stored" ] || [ "$stored" = "$written" ] || fail "$kills" "TaskData$i.SaveData was not mended: $written, the save holds $stored"
done
echo "crash check: $kills kills on one save ($dairy_kills while the dairy was played, $finished runs had ended by themselves, $claims_ahead left a claim stored ahead of its task file), every save of both shops sound"
rm -rf "$dir" "$dir.check"
