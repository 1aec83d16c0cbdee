#!/usr/bin/env bash
# Builds the C libraries the game links (zlib, libpng, freetype, SDL2, SDL2_image,
# SDL2_ttf, SDL2_mixer) for WebAssembly from Debian's own source packages with
# Debian's emscripten. Emscripten's ports would download them, and Debian freezes
# the ports cache, so they cannot be used offline.
#
# The result goes to a cache folder named after a hash of this script, the emcc
# version and the package versions; a second run with the same inputs only prints
# that folder. Prints the install prefix on its last line.
#   tools/web/build-deps.sh            # prefix on stdout, progress on stderr
#   KLONDIKE_WEB_CACHE=/some/dir ...   # where the cache lives (default ~/.cache/klondike-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache_root=${KLONDIKE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/klondike-web}
jobs=${KLONDIKE_WEB_JOBS:-$(nproc)}
((jobs > 8)) && jobs=8

# Source package, the binary package whose installed version picks the source.
packages=(
    "zlib zlib1g-dev"
    "libpng1.6 libpng-dev"
    "freetype libfreetype-dev"
    "libsdl2 libsdl2-dev"
    "libsdl2-image libsdl2-image-dev"
    "libsdl2-ttf libsdl2-ttf-dev"
    "libsdl2-mixer libsdl2-mixer-dev"
)

log() { echo "[web-deps] $*" >&2; }
# emcc's optimiser, which links at -O2 (the configure checks' test programs
# too), imports acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

installed_version() {
    dpkg-query -W -f='${Version}' "$1" 2>/dev/null || apt-cache policy "$1" | awk '/Candidate:/ {print $2}'
}

key_input() {
    sha256sum "$0" | cut -d' ' -f1
    emcc --version | head -1
    for entry in "${packages[@]}"; do
        read -r src bin <<<"$entry"
        echo "$src $(installed_version "$bin")"
    done
}
key=$(key_input | sha256sum | cut -c1-16)
out="$cache_root/deps-$key"
prefix="$out/prefix"
# One build of a cache entry at a time: a second run (.ci/run starts this
# script early, beside the native builds, and the web build calls it again)
# waits for the first and then finds its result.
mkdir -p "$cache_root"
exec 9>"$out.lock"
flock 9
if [[ -f "$out/.done" ]]; then
    log "cached: $out"
    echo "$prefix"
    exit 0
fi

work="$out.work"
rm -rf "$work" "$out"
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/src" "$prefix"

# A private apt setup with deb-src lines, so the machine's own lists stay as they are.
cat >"$work/apt/sources.list" <<'EOF'
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache::Archives=$work/apt/archives"
    -o "APT::Sandbox::User=root" -o "Acquire::Languages=none")
[[ "$(id -u)" -ne 0 ]] && apt_opts=("${apt_opts[@]/APT::Sandbox::User=root/APT::Sandbox::User=$(id -un)}")
log "reading Debian's source lists"
apt-get "${apt_opts[@]}" update -qq >&2

fetch_source() {
    local src=$1 bin=$2 wanted version
    wanted=$(installed_version "$bin")
    # The installed version first; the security archive sometimes lacks the
    # source of its own binaries, so then the newest source that downloads.
    for version in "$wanted" $(apt-cache "${apt_opts[@]}" showsrc "$src" |
        awk '/^Version:/ {print $2}' | sort -Vr | uniq); do
        log "source $src $version"
        if (cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only -qq "$src=$version" >&2 2>/dev/null); then
            local dsc
            dsc=$(ls "$work/src/${src}_"*.dsc | head -1)
            (cd "$work/src" && dpkg-source --no-check -x "$dsc" "$work/src/$src" >&2)
            return 0
        fi
        rm -f "$work/src/${src}_"*
    done
    log "no source of $src could be downloaded"
    return 1
}

for entry in "${packages[@]}"; do
    # shellcheck disable=SC2086
    fetch_source $entry
done

# The optimisation goes in the Release flags, which CMake's configure checks
# leave out: their test programs then link without emcc's optimiser, and the
# libraries' configure (SDL's runs some 160 checks, one at a time) takes a
# fifth less. The libraries themselves compile as before (-O2 then -O3).
cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "-DCMAKE_C_FLAGS_RELEASE=-O2 -O3 -DNDEBUG")

cmake_lib() {
    local name=$1
    shift
    log "building $name"
    emcmake cmake -S "$work/src/$name" -B "$work/build/$name" "${cmake_common[@]}" "$@" >&2
    cmake --build "$work/build/$name" -j "$jobs" >&2
    cmake --install "$work/build/$name" >&2
}

# zlib through its configure script: its CMake wants a file the dfsg tarball drops.
log "building zlib"
(cd "$work/src/zlib" && CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix" >&2 &&
    emmake make -j "$jobs" libz.a >&2 && emmake make install >&2)

cmake_lib libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DM_LIBRARY=
cmake_lib freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF
cmake_lib libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a"
cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
cmake_lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OGG=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON

key_input >"$prefix/KEY.txt"
rm -rf "$work"   # the sources and build trees: only the prefix stays in the cache
touch "$out/.done"
log "done: $out"
echo "$prefix"
