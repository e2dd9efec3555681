#!/usr/bin/env bash
# Configures and builds one build tree: build.sh DIR [cmake options...]
# QF_BUILD_TARGETS (space-separated) limits the build to those targets; QF_JOBS sets the
# parallel jobs (default: every core). QF_UNITY=N compiles the sources of each target in groups
# of N as one translation unit (unset or 0: one each). ccache is used when it is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
launcher=()
if command -v ccache >/dev/null 2>&1; then
  # Sources are named relative to the build tree, so other checkouts share the cache.
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  # The targets use precompiled headers, which ccache caches only with these relaxations.
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
unity=(-DCMAKE_UNITY_BUILD=OFF)
if ((${QF_UNITY:-0} > 0)); then unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE="$QF_UNITY"); fi
cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "${unity[@]}" "$@" >/dev/null
targets=()
for t in ${QF_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$dir" -j "${QF_JOBS:-$(nproc)}" "${targets[@]}"
