#!/usr/bin/env bash
# Renders the picture gallery of docs/screenshots/ with the built game (needs a
# display or xvfb-run): a fresh start (and in Arabic), a busy shop, a theft, the staff
# circles, each good in a stack, every panel, each
# event (its panel and its countdown), the blind box (offer, draw, prize), the offline
# reward, the money man, the ad overlay, a tip over a panel, a quest's Go (before and
# after), the built-in player's first minute, the second shop (fresh, busy, its Shops
# panel, its milk in a stack, close looks at the milk rack and the cows, its daily
# tasks with the milk task), the settings and quest panels in each language, the keyboard's focus
# ring, the Controls page, and the largest text size in German, Russian and Indonesian
# (the main screen, the settings, the Controls page and four panels).
# Usage: scripts/make_screenshots.sh [OUT_DIR]   (default build/gallery); the README's
# chosen few are then copied into docs/screenshots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/farmtoshelf"
out="${1:-$root/build/gallery}"
[ -x "$game" ] || { echo "build the game first (./test or cmake --build build)" >&2; exit 1; }
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s '-screen 0 1080x1920x24' "$@"; fi; }
jobs_max=4
shot() {  # name, save folder (made from scratch), then game flags
  local name=$1 save=$2
  shift 2
  run "$game" --data-dir "$tmp/$save" --screenshot "$out/$name.png" "$@" >"$tmp/$name.log" 2>&1 ||
    { echo "failed: $name" >&2; cat "$tmp/$name.log" >&2; return 1; }
}
# A save with every spot built and money to spend, for each picture that needs one.
built() { python3 "$root/scripts/make_built_save.py" "$tmp/$1" "${2:-800}" >/dev/null; }
wait_slot() { while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do sleep 0.2; done; }

shot fresh-start fresh --seconds 2 --open-panel none &
# The same start in Arabic: the side bars on the right, their names right to left.
shot fresh-start-Arabic fresh-ar --seconds 2 --language Arabic --open-panel none &
built busy && { shot busy-shop busy --seconds 60 --open-panel none & }
# A theft in the busy shop: a thief sent in runs off with the counter's money.
built theft && { shot theft theft --seconds 20 --open-panel theft & }
# The staff circles with their pins and names, seen close: the second employee and the
# second cashier still to hire, so both the hire and the upgrade circle stand on the map.
unhire() { python3 -c "import sys; sys.path.insert(0, '$root/scripts'); from save_writer import Save
s = Save(sys.argv[1]); [s.put('Scene1/' + k, 0, 0) for k in ('Employee1', 'Cashier1')]; s.commit()" "$tmp/$1"; }
built staff-circles && unhire staff-circles &&
  { shot staff-circles staff-circles --seconds 3 --open-panel look:StaffCircles & }
# Each good of the first shop as a stack in the player's hands, seen close.
for good in Sunflower Corn Honey Wool SunflowerOil CornFlour Bread; do
  wait_slot
  built "st-$good"
  shot "stack-$good" "st-$good" --seconds 3 --open-panel "stack:$good" &
done
# The second shop, the dairy: fresh, and built and busy (its milk rack stocked with
# bottles), and its Shops panel; bottles of milk in the player's hands in the dairy; a
# close look at the milk rack with its customers (the milk over their heads) and at
# the cows fed corn; its daily tasks on a day that drew the milk task (seed 9).
shot shop2-fresh shop2-fresh --shop 2 --seconds 2 --open-panel none &
built2() { python3 "$root/scripts/make_built_save.py" "$tmp/$1" 800 Scene2 "$2" >/dev/null; }
built2 shop2-busy 24 && { shot shop2-busy shop2-busy --seconds 60 --open-panel none & }
built2 shop2-panel 24 && { shot panel-shops shop2-panel --seconds 3 --open-panel shops & }
wait_slot
built2 st-Milk 24 && { shot stack-Milk st-Milk --seconds 3 --open-panel stack:Milk & }
wait_slot
built2 shop2-milk-rack 24 && { shot shop2-milk-rack shop2-milk-rack --seconds 4 --open-panel look:MilkRack0 & }
wait_slot
built2 shop2-cows 24 && { shot shop2-cows shop2-cows --seconds 45 --open-panel look:CowField0 & }
wait_slot
built2 shop2-tasks 24 && { shot shop2-tasks shop2-tasks --seconds 3 --seed 9 --open-panel tasks & }
for panel in staff upgrade quests tasks signin help settings settings-focus controls languages moneyman tip ad \
  blindbox blindbox-draw blindbox-prize; do
  wait_slot
  # The tip's refusal: a wallet short of every upgrade, so each button shows grey.
  if [ "$panel" = tip ]; then built "p-$panel" 100; else built "p-$panel" 150; fi
  shot "panel-$panel" "p-$panel" --seconds 8 --open-panel "$panel" &
done
# Each of the six events: its panel as its button opens it, then taken, its countdown running.
for kind in spinach shopping fitness jet patrol music; do
  wait_slot
  built "e-$kind"
  shot "panel-event-$kind" "e-$kind" --seconds 5 --open-panel "event:$kind" &
  wait_slot
  built "a-$kind"
  shot "event-active-$kind" "a-$kind" --seconds 5 --open-panel "event-active:$kind" &
done
# A quest's Go, before and after the tap, for targets away from the player: the bee
# field (quest 4), the sheep field (17) and the second counter (18), each on offer.
quest_save() { python3 "$root/scripts/make_quest_save.py" "$tmp/$1" "${@:2}" >/dev/null; }
for quest in "4 CheckoutCounter0 SunflowerRack0 SunflowerField0 SunflowerField1 HoneyRack0 BeeField0:offered" \
  "17 CheckoutCounter0 SunflowerRack0 SunflowerField0 SunflowerField1 WoolRack0 SheepField0:offered" \
  "18 CheckoutCounter0 SunflowerRack0 SunflowerField0 SunflowerField1 CheckoutCounter1:offered"; do
  set -- $quest
  wait_slot
  quest_save "g-$1" "$@" && quest_save "gb-$1" "$@"
  shot "quest-go-$1-before" "gb-$1" --seconds 3 --open-panel none &
  wait_slot
  shot "quest-go-$1" "g-$1" --seconds 3 --open-panel quest-go &
done
# The built-in player's first minute: money flying to the wallet at 8 s, and at 64 s
# the countdowns of the events it took while it steps on the honey rack's pad.
for at in 8 64; do
  wait_slot
  shot "play-${at}s" "play-$at" --seconds "$at" --autoplay &
done
# The offline reward of a grown shop: a first run leaves the save at 10:00, the next
# opens at 16:00 (a shop with nothing built yet would be offered nothing).
wait_slot
built offline
(shot offline-first offline --seconds 2 --now 2024-03-05T10:00:00 --open-panel none &&
  shot panel-offline offline --seconds 2 --now 2024-03-05T16:00:00 && rm -f "$out/offline-first.png") &
for lang in English ChineseSimplified ChineseTraditional Russian German French Spanish Arabic Portuguese \
  Japanese Indonesian Korean Hindi; do
  wait_slot
  shot "settings-$lang" "s-$lang" --seconds 2 --language "$lang" --open-panel settings &
  wait_slot
  built "q-$lang"
  shot "quests-$lang" "q-$lang" --seconds 3 --language "$lang" --open-panel quests &
done
# The largest text size (150 %) in three languages with long words: the main screen,
# the settings, the Controls page and four panels.
large_text() { python3 -c "import sys; sys.path.insert(0, '$root/scripts'); from save_writer import Save
s = Save(sys.argv[1]); s.put('textSize', 0, 150); s.commit()" "$tmp/$1"; }
for lang in German Russian Indonesian; do
  for panel in none settings controls quests staff upgrade tasks; do
    wait_slot
    built "t-$panel-$lang" 150 && large_text "t-$panel-$lang"
    name=$panel && [ "$panel" = none ] && name=main
    shot "large-text-$name-$lang" "t-$panel-$lang" --seconds 3 --language "$lang" --open-panel "$panel" &
  done
done
wait
# The README shows a chosen few.
for name in fresh-start busy-shop theft staff-circles stack-Honey stack-Bread shop2-fresh shop2-busy panel-shops \
  stack-Milk shop2-milk-rack shop2-cows shop2-tasks panel-staff panel-upgrade panel-tasks panel-languages panel-event-spinach \
  panel-blindbox-prize panel-tip settings-Arabic quests-Hindi panel-ad panel-settings-focus panel-controls \
  large-text-settings-German large-text-staff-Russian large-text-quests-Indonesian large-text-main-German; do
  [ -f "$out/$name.png" ] && cp "$out/$name.png" "$root/docs/screenshots/$name.png"
done
echo "written to $out ($(ls "$out"/*.png | wc -l) pictures); README pictures in docs/screenshots"
