#!/usr/bin/env bash
# Sets up what is missing, builds Pellmoor and runs it with the given arguments.
set -euo pipefail
source "$(dirname "$0")/scripts/env.sh"
"$top/scripts/install-deps" >&2
configure_and_build pellmoor >&2
exec "$build_dir/app/pellmoor" "$@"
