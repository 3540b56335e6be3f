# Shared by run.sh and test.sh: compiler cache settings that survive fresh clones.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$(dirname "$top")"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# PELLMOOR_JOBS limits the parallel build on a shared machine; all cores by default.
jobs=${PELLMOOR_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The optimised build (run.sh); test.sh switches to the sanitizer build with use_sanitizer_build.
build_dir="$top/_build"
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)

# use_sanitizer_build: the tests' build, with AddressSanitizer and UndefinedBehaviorSanitizer,
# in a folder of its own so the optimised build stays as it is. Any report fails the program.
use_sanitizer_build() {
    build_dir="$top/_build-asan"
    cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DPELLMOOR_SANITIZE=ON)
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
}

# configure_and_build [target...]: configures once, then builds the given targets (all by default).
configure_and_build() {
    if [[ ! -f "$build_dir/build.ninja" ]]; then
        cmake -S "$top" -B "$build_dir" -G Ninja "${cmake_args[@]}"
    fi
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$build_dir" -j "$jobs" "${targets[@]}"
}
