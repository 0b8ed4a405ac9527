#!/usr/bin/env bash
# Configures and builds into build/: everything (tests and benchmarks too),
# or with --programs only stamps, stamps-utility and stamps-ndx, installing
# only the packages those need. A first configure for the programs leaves
# the tests and benchmarks out, so their packages are not needed; a build
# folder configured before keeps its settings. Other arguments go to the
# configure step of the whole build (cmake -D options).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
case "${1:-}" in
  --programs)
    bash scripts/deps.sh --programs
    options=()
    [ -f build/CMakeCache.txt ] || options=(-DBUILD_TESTING=OFF -DSTAMPS_BENCHMARKS=OFF)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
    cmake --build build -j "$jobs" --target stamps stamps-utility stamps-ndx
    ;;
  *)
    bash scripts/deps.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
      -DSTAMPS_BENCHMARKS=ON "$@" >/dev/null
    cmake --build build -j "$jobs"
    ;;
esac
