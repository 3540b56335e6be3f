#!/usr/bin/env bash
# Sets up what is missing, builds Pellmoor and its data folder, and runs it.
# Without arguments it opens the designer on the sample project when a display exists;
# without a display it builds the sample project into <build>/sample-output:
#     pellmoor samples/Sample.pmr /BUILD /STDOUT /CONST:<build>/sample-constants.ini
# With arguments it runs pellmoor with them. Either way it ends with pellmoor's status.
set -euo pipefail
source "$(dirname "$0")/scripts/env.sh"
display=""
[[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || -n "${QT_QPA_PLATFORM:-}" ]] && display=yes
# Say what is coming before the first compile, which takes minutes.
if [[ $# -gt 0 ]]; then
    then_what="run pellmoor with the arguments given."
elif [[ -n "$display" ]]; then
    then_what="open the designer on samples/Sample.pmr."
else
    then_what="build the sample project's setup into ${build_dir#"$top/"}/sample-output: there is
        no display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset) for the designer."
fi
cat >&2 <<EOT
run.sh: installs any missing package, builds Pellmoor and its data folder in ${build_dir#"$top/"}/
        with $jobs jobs (a first build compiles everything: about 30 CPU-minutes, so
        about 6 minutes on 8 free cores and 15 on 2; later builds compile only
        what changed), and then will
        $then_what
EOT
"$top/scripts/install-deps" >&2
configure_and_build pellmoor pellmoor_data >&2
if [[ $# -gt 0 ]]; then
    exec "$build_dir/app/pellmoor" "$@"
fi
if [[ -n "$display" ]]; then
    exec "$build_dir/app/pellmoor" "$top/samples/Sample.pmr"
fi
echo "run.sh: building the sample project:" \
    "pellmoor samples/Sample.pmr /BUILD /STDOUT /CONST:${build_dir#"$top/"}/sample-constants.ini" >&2
constants="$build_dir/sample-constants.ini"
printf '[Constants]\r\n#OUTPUTDIR#=%s\r\n' "$build_dir/sample-output" > "$constants"
exec "$build_dir/app/pellmoor" "$top/samples/Sample.pmr" /BUILD /STDOUT "/CONST:$constants"
