#!/usr/bin/env bash
# Builds the catalogue and starts it. The catalogue files live in the folder
# given as the first argument, by default catalogue/ in this checkout.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh" >/dev/null
dir=${1:-$top/catalogue}
mkdir -p "$dir"
cd "$dir"
exec "$top/build/stamps"
