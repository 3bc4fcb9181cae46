#!/usr/bin/env bash
# Builds the threaded tests (the ad scheduler's main-thread queue, the save's checkpoint
# worker) with ThreadSanitizer in a build folder of its own
# (build-tsan, or $FTS_TSAN_BUILD_DIR) and runs them. Exits non-zero on a failed test or
# on any race the sanitizer reports. The build is a Release one (-O3, as the Debian
# package is built) with warnings as errors, and takes in the whole game with its
# window, so CI also holds the release build to the test build's warnings.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FTS_TSAN_BUILD_DIR:-$root/build-tsan}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFTS_TSAN=ON -DFTS_BUILD_FRONTEND=ON -DFTS_WERROR=ON \
  >/dev/null
cmake --build "$build" --target farmtoshelf test_ads_tsan test_save_tsan -j"${FTS_JOBS:-$(nproc)}"

# halt_on_error: the first report ends the run with exitcode, so no race goes unnoticed.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
for test in test_ads_tsan test_save_tsan; do
  run=("$build/$test")
  # Kernels with a wide mmap randomisation break the sanitizer's memory layout; run without it.
  if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
    run=(setarch "$(uname -m)" -R "${run[@]}")
  fi
  "${run[@]}"
done
