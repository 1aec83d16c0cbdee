#!/usr/bin/env bash
# Builds Debian's own SDL2 source (the version installed here) with debug
# information, so that a profile of the game shows which of SDL's blitters
# the time goes to (Debian's library has no symbols for them). Prints the
# folder to put in LD_LIBRARY_PATH:
#
#   lib=$(tools/bench/sdl-with-symbols.sh)
#   LD_LIBRARY_PATH=$lib perf record -p "$(pgrep -n klondike)" -- sleep 5
#
# Only Debian's source archive is reached; the build is cached in
# ~/.cache/klondike-sdl-symbols (or $SDL_SYMBOLS_CACHE).
set -euo pipefail
cache=${SDL_SYMBOLS_CACHE:-$HOME/.cache/klondike-sdl-symbols}
version=$(dpkg-query -W -f='${Version}' libsdl2-2.0-0)
out="$cache/$version"
if [[ -f "$out/.done" ]]; then
    echo "$out/build"
    exit 0
fi
rm -rf "$out"
mkdir -p "$out/apt/lists/partial" "$out/apt/archives/partial"
# A private apt setup with deb-src lines: the machine's own lists stay as they are.
cat >"$out/apt/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$out/apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
    -o "Dir::State::Lists=$out/apt/lists" -o "Dir::Cache::Archives=$out/apt/archives"
    -o "Acquire::Languages=none")
[[ "$(id -u)" -eq 0 ]] && apt_opts+=(-o "APT::Sandbox::User=root")
apt-get "${apt_opts[@]}" update -qq >&2
(cd "$out" && apt-get "${apt_opts[@]}" source --download-only "libsdl2=$version" >&2)
tar -xzf "$out"/libsdl2_*.orig.tar.gz -C "$out"
src=$(find "$out" -maxdepth 1 -type d -name 'SDL2-*' | head -1)
cmake -S "$src" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS="-O2 -g" \
    -DSDL_TEST=OFF -DSDL_STATIC=OFF >&2
cmake --build "$out/build" >&2
touch "$out/.done"
echo "$out/build"
