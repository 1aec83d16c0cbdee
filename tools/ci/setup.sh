#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt (and in the files
# KLONDIKE_EXTRA_PACKAGES names, e.g. the web build's list) that are not there
# yet (through sudo when not root), then configures the build folder given as
# $1 once. Shared by ./play, ./check, .ci/run and tools/web/build.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < <(cat "$root/packages.txt" ${KLONDIKE_EXTRA_PACKAGES:-})

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [[ "$(id -u)" -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

build=${1:-$root/build}
shift || true
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
fi
