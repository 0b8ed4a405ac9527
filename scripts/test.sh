#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# The benchmarks are not run here, so they are not built; each library and
# test program is compiled in batches of files, much quicker from clean.
bash scripts/build.sh -DSTAMPS_BENCHMARKS=OFF -DSTAMPS_UNITY_BUILD=ON
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
