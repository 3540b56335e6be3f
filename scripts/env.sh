# Shared by run.sh and test.sh: compiler cache settings that survive fresh clones.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$(dirname "$top")"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
jobs=$(nproc 2>/dev/null || echo 2)
build_dir="$top/_build"

# configure_and_build [target...]: configures once, then builds the given targets (all by default).
configure_and_build() {
    if [[ ! -f "$build_dir/build.ninja" ]]; then
        cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$build_dir" -j "$jobs" "${targets[@]}"
}
