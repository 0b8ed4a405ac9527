#!/usr/bin/env bash
# Installs the Debian packages that are missing: with --programs only those
# the three programs need to build, otherwise also those of the tests and
# benchmarks (test framework, tmux, independent index reader, SQLite, the
# manual page tools and the Debian package builder).
set -euo pipefail
program_packages=(cmake g++ make pkg-config libncurses-dev)
test_packages=(libgtest-dev libgmock-dev tmux perl libdbd-xbase-perl libsqlite3-dev python3
               man-db groff-base dpkg-dev file)
case "${1:-}" in
  --programs) packages=("${program_packages[@]}") ;;
  "") packages=("${program_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: deps.sh [--programs]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
