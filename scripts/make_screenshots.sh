#!/usr/bin/env bash
# Renders the pictures of docs/screenshots/ with the built game (needs a display or
# xvfb-run): a fresh start, a busy shop, three panels and the settings in three scripts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/farmtoshelf"
out="$root/docs/screenshots"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s '-screen 0 1080x1920x24' "$@"; fi; }
shot() {  # name, save, then game flags
  local name=$1 save=$2
  shift 2
  run "$game" --data-dir "$tmp/$save" --screenshot "$out/$name.png" "$@" >/dev/null
}
shot fresh-start fresh --seconds 3
python3 "$root/scripts/make_built_save.py" "$tmp/busy" 800
shot busy-shop busy --seconds 60 --open-panel none
for panel in staff quests tasks; do
  python3 "$root/scripts/make_built_save.py" "$tmp/$panel" 800
  shot "panel-$panel" "$panel" --seconds 20 --open-panel "$panel"
done
for lang in Arabic Hindi ChineseSimplified; do
  shot "settings-$lang" "s-$lang" --seconds 3 --language "$lang" --open-panel settings
done
echo "written to $out"
