# Shared by the headless benchmarks (sourced, not run): their arguments, the game
# binary, a scratch folder removed on exit, the built shop's save and a run folder.
#   bench_setup DEFAULT_SECONDS DEFAULT_RUNS [BUILD_DIR] [GAME_SECONDS] [RUNS] [CPU]
# sets root, build, seconds, runs, cpu, game and work; a wrong number is refused.
bench_setup() {
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  build="${3:-$root/build}"
  seconds="${4:-$1}"
  runs="${5:-$2}"
  cpu="${6:-0}"
  local name value
  for name in seconds runs cpu; do
    value="${!name}"
    [[ "$value" =~ ^[0-9]+$ ]] || { echo "$name must be a whole number, not '$value'" >&2; exit 2; }
  done
  game="$build/farmtoshelf"
  [ -x "$game" ] || { echo "no game binary at $game (build first)" >&2; exit 1; }
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  python3 "$root/scripts/make_built_save.py" "$work/built-template" >/dev/null
}

# A fresh run folder at $work/run: an empty save ("fresh") or the built shop ("built").
bench_run_dir() {
  rm -rf "$work/run"
  if [ "$1" = built ]; then cp -r "$work/built-template" "$work/run"; else mkdir -p "$work/run"; fi
}
