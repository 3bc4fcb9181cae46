#!/usr/bin/env bash
# The browser test of the web build (.ci/run calls it): builds the page (scripts/build_web.sh,
# which builds the web libraries once into their kept prefix), takes the desktop build's
# first frame for comparison, and runs web/browser_test.mjs in Debian's headless Chromium
# driven by puppeteer-core, the page served on 127.0.0.1.
#   scripts/web_check.sh [--measure]   --measure also prints the README's figures
#   scripts/web_check.sh --compile     only compiles the game's files for the web against the
#                                      kept libraries (scripts/build_web.sh --compile): minutes,
#                                      for a landing; exit status 3 when those are not built
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
if [ "${1:-}" = --compile ]; then exec bash scripts/build_web.sh --compile; fi
PREFIX="${FTS_WEB_PREFIX:-$HOME/.cache/farmtoshelf-web}"
PUPPETEER_VERSION=24.10.0
export DEBIAN_FRONTEND=noninteractive
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
start=$(date +%s)

missing=()
for p in chromium xvfb xauth; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
# Any npm will do (a machine with another Node.js than Debian's has its own).
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "web_check: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# puppeteer-core drives the installed Chromium and downloads no browser of its own.
PUPPETEER="$PREFIX/npm/node_modules/puppeteer-core"
if [ "$(node -p "require('$PUPPETEER/package.json').version" 2>/dev/null)" != "$PUPPETEER_VERSION" ]; then
  echo "web_check: installing puppeteer-core $PUPPETEER_VERSION"
  mkdir -p "$PREFIX/npm"
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --loglevel=error --no-audit --no-fund --prefix "$PREFIX/npm" \
    "puppeteer-core@$PUPPETEER_VERSION" || { echo "web_check: npm could not install puppeteer-core (see above)" >&2; exit 1; }
fi

bash scripts/build_web.sh

# The desktop build's picture of the same moment, from a fresh save like the page's.
DESKTOP="$ROOT/build/farmtoshelf"
if [ ! -x "$DESKTOP" ]; then
  # A fresh machine has only what the page needs: the desktop game's packages come first.
  (source scripts/setup.sh && install_missing "${GAME_PACKAGES[@]}" && build_game -DFTS_WERROR=ON >/dev/null)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1080x1920x24' \
  "$DESKTOP" --screenshot "$work/desktop.png" --data-dir "$work/data" >/dev/null

FTS_PUPPETEER="$PUPPETEER" node web/browser_test.mjs "$ROOT/build-web" "$work/desktop.png" "$@"
echo "web_check: $(($(date +%s) - start)) s"
