#!/usr/bin/env bash
# Builds the three programs (not the tests and benchmarks) and starts the
# catalogue. The catalogue files live in the folder given as the first
# argument, by default catalogue/ in this checkout.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
log=$(mktemp)
echo "Building the catalogue (the first time takes a few minutes)..." >&2
if ! bash "$top/scripts/build.sh" --programs >"$log" 2>&1; then
  tail -40 "$log" >&2
  echo "The build failed; the full log is in $log" >&2
  exit 1
fi
rm -f "$log"
dir=${1:-$top/catalogue}
mkdir -p "$dir"
cd "$dir"
exec "$top/build/stamps"
