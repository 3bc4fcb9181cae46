#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own (build-asan, or $FTS_ASAN_BUILD_DIR) and runs it. Exits
# non-zero on a failed test or on any finding of either sanitizer. Findings inside
# Mesa, LLVM or D-Bus are suppressed by library name (scripts/lsan.supp, ubsan.supp).
# The tests that draw (labels render and screens) load the GL stack (Mesa's llvmpipe
# and LLVM) through SDL, which unloads it again: there, LLVM's free() of memory it got
# from operator new cannot be told apart by library (the check is process-wide), and
# leaks of the unloaded libraries have no name left to suppress them by, so those two
# checks are off for those tests alone; every other check stays on for them.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FTS_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="${FTS_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# The benchmarks are left out: nothing runs them here, and the suite's build has them.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFTS_ASAN=ON -DFTS_WERROR=ON -DFTS_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"

asan="halt_on_error=1 exitcode=66 ${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp print_suppressions=0 ${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 exitcode=67 suppressions=$root/scripts/ubsan.supp ${UBSAN_OPTIONS:-}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

cd "$build"
status=0
ASAN_OPTIONS="detect_leaks=1 $asan" ctest --output-on-failure -j"$jobs" --timeout 1200 -LE '^(render|screens)$' || status=1
ASAN_OPTIONS="detect_leaks=0 alloc_dealloc_mismatch=0 $asan" ctest --output-on-failure -j"$jobs" --timeout 1200 \
  -L '^(render|screens)$' || status=1
exit $status
