#!/usr/bin/env bash
# Sets up what is missing, builds Pellmoor with its tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (in _build-asan/) and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/env.sh"
"$top/scripts/install-deps"
use_sanitizer_build
configure_and_build
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" "$@"
