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
# run_tests <ctest argument>...: runs ctest, then names every test that skipped itself (ctest
# counts it as passed): those that need another user's files or links run only as root.
run_tests() {
    local skipped="$build_dir/Testing/skipped"
    rm -rf "$skipped"
    mkdir -p "$skipped"
    local status=0
    PELLMOOR_SKIPPED_TESTS="$skipped" ctest --test-dir "$build_dir" --output-on-failure \
        -j "$jobs" "$@" || status=$?
    local lines
    lines=$(find "$skipped" -type f -exec cat {} + | sort)
    if [[ -n "$lines" ]]; then
        echo
        echo "$(wc -l <<<"$lines") tests skipped themselves, ctest counting them as passed; those of"
        echo "another user's files and links run only as root, as .ci/run runs:"
        sed 's/^/    /' <<<"$lines"
    fi
    return "$status"
}
if [[ "${1:-}" == quick ]]; then
    shift
    configure_and_build quick_tests
    run_tests -L '^quick$' "$@"
    exit
fi
use_sanitizer_build
configure_and_build
run_tests "$@"
