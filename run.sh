#!/usr/bin/env bash
# Sets up what is missing, builds Pellmoor and its data folder, and runs it.
# Without arguments it opens the designer on the sample project when a display exists;
# without a display it builds the sample project into <build>/sample-output:
#     pellmoor samples/Sample.pmr /BUILD /STDOUT /CONST:<build>/sample-constants.ini
# With arguments it runs pellmoor with them. Either way it ends with pellmoor's status.
set -euo pipefail
source "$(dirname "$0")/scripts/env.sh"
"$top/scripts/install-deps" >&2
configure_and_build pellmoor pellmoor_data >&2
if [[ $# -gt 0 ]]; then
    exec "$build_dir/app/pellmoor" "$@"
fi
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || -n "${QT_QPA_PLATFORM:-}" ]]; then
    exec "$build_dir/app/pellmoor" "$top/samples/Sample.pmr"
fi
echo "run.sh: no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset), so the" \
    "designer cannot open; building the sample project instead." >&2
constants="$build_dir/sample-constants.ini"
printf '[Constants]\r\n#OUTPUTDIR#=%s\r\n' "$build_dir/sample-output" > "$constants"
exec "$build_dir/app/pellmoor" "$top/samples/Sample.pmr" /BUILD /STDOUT "/CONST:$constants"
