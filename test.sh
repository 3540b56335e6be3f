#!/usr/bin/env bash
# Sets up what is missing, builds Pellmoor and runs its tests under ctest (a test program is one
# ctest test, or more where a long test of it runs as a ctest test of its own).
#   ./test.sh          the whole suite: everything built with AddressSanitizer and
#                      UndefinedBehaviorSanitizer (in _build-asan/), every test program run
#   ./test.sh quick    the core's test programs and the corpus replays in the optimised build
#                      (_build/, the one run.sh makes): no widget tests, no runs of the program
# Further arguments go to ctest: ./test.sh -R foundation_, ./test.sh quick -L builder.
set -euo pipefail
source "$(dirname "$0")/scripts/env.sh"
"$top/scripts/install-deps"
if [[ "${1:-}" == quick ]]; then
    shift
    configure_and_build quick_tests
    exec ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" -L '^quick$' "$@"
fi
use_sanitizer_build
configure_and_build
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" "$@"
