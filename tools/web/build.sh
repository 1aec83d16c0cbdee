#!/usr/bin/env bash
# Builds the game for the web: the libraries (cached, build-deps.sh), the
# generated art (the desktop build's asset tool), the label fonts cut to the
# characters the game draws, then the page and the node program. The page ends
# up in build-web/site/ (index.html and what it loads), the node program in
# build-web/klondike.js. Prints the site folder on its last line.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tools/web"
web_build=${KLONDIKE_WEB_BUILD:-$root/build-web}
log() { echo "[web] $*" >&2; }

# Emscripten's optimiser imports acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The packages (the desktop's and the web's), and the generated art, made by
# the desktop build's tool.
KLONDIKE_EXTRA_PACKAGES="$here/packages.txt" "$root/tools/ci/setup.sh" "$root/build" >&2
cmake --build "$root/build" --target klondike_assets >&2
assets="$root/build/assets"

# The art as the page gets it. Phones draw cards at most about 170 px wide,
# so the face atlases go at half their desktop size, and every picture goes
# through a palette (pngquant; a table of few colours losslessly): about a
# third of the bytes. Then the split: the start package holds what a first
# deal needs apart from the chosen face set and table; those and the other
# sets and tables ("held-back.txt" names them) wait on the site under
# assets/, fetched when the game asks (the loader, the shop).
web_assets="$web_build/assets-web"
start_assets="$web_build/assets-start"
held_assets="$web_build/site/assets"
shrink_png() {  # source target [resize]
    local tmp="$2.tmp.png"
    if [[ -n "${3:-}" ]]; then convert "$1" -resize "$3" "$tmp"; else cp "$1" "$tmp"; fi
    pngquant --force --speed 3 --output "$2" "$tmp" 2>/dev/null || cp "$tmp" "$2"
    rm -f "$tmp"
}
shrink_table() {  # BG (n).txt: Base64 of a PNG
    local png="$2.png"
    base64 -d "$1" >"$png"
    if (($(identify -format '%k' "$png") <= 256)); then convert "$png" PNG8:"$png.8.png"; else shrink_png "$png" "$png.8.png"; fi
    base64 -w 0 "$png.8.png" >"$2"
    rm -f "$png" "$png.8.png"
}
mkdir -p "$web_assets"
(cd "$assets" && find . -type f) | while read -r file; do
    file=${file#./}
    source="$assets/$file" target="$web_assets/$file"
    [[ "$target" -nt "$source" ]] && continue
    mkdir -p "$(dirname "$target")"
    case "$file" in
        # The desktop's smaller copies of an atlas: the page's atlas is already
        # cut to half size, and the game would never ask for them here.
        faces/set*_div*.png) continue ;;
        faces/set*.png) shrink_png "$source" "$target" 50% ;;
        *.png) shrink_png "$source" "$target" ;;
        "BG/BG ("*").txt") shrink_table "$source" "$target" ;;
        *) cp "$source" "$target" ;;
    esac
done
rm -rf "$start_assets" "$held_assets"
mkdir -p "$held_assets"
cp -r "$web_assets" "$start_assets"
(cd "$web_assets" && find faces BG -type f \( -name 'set*.png' -o -name 'BG (*).txt' \) | sort) >"$start_assets/held-back.txt"
while read -r file; do
    mkdir -p "$held_assets/$(dirname "$file")"
    mv "$start_assets/$file" "$held_assets/$file"
done <"$start_assets/held-back.txt"
assets="$start_assets"

# The libraries.
prefix=$("$here/build-deps.sh" | tail -1)

# The label fonts, cut to what the game can draw: ASCII, Latin-1 and every
# other character its sources hold (suits, the rupee sign, arrows …).
fonts="$web_build/fonts"
mkdir -p "$fonts"
chars="$web_build/font-chars.txt"
{
    printf ' !"#$%%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~'
    python3 -c 'print("".join(chr(c) for c in range(0xA0, 0x100)))'
    grep -rhoP '[^\x00-\x7F]' "$root/src" | sort -u | tr -d '\n'
} >"$chars"
for face in DejaVuSans DejaVuSans-Bold; do
    pattern="DejaVu Sans"
    [[ "$face" == *Bold ]] && pattern="DejaVu Sans:bold"
    source=$(fc-match -f '%{file}' "$pattern")
    if [[ "$chars" -nt "$fonts/$face.ttf" || "$source" -nt "$fonts/$face.ttf" ]]; then
        if command -v pyftsubset >/dev/null; then
            pyftsubset "$source" --text-file="$chars" --output-file="$fonts/$face.ttf" --no-hinting
        else
            log "pyftsubset missing: the whole $face goes in"
            cp "$source" "$fonts/$face.ttf"
        fi
    fi
done

# The page and the node program.
export KLONDIKE_WEB_PREFIX="$prefix" KLONDIKE_WEB_ASSETS="$assets" KLONDIKE_WEB_FONTS="$fonts"
if [[ ! -f "$web_build/CMakeCache.txt" ]]; then
    cmake --preset web -S "$root" -B "$web_build" >&2 ||
        emcmake cmake -S "$root" -B "$web_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DKLONDIKE_WEB_PREFIX="$prefix" -DKLONDIKE_WEB_ASSETS="$assets" -DKLONDIKE_WEB_FONTS="$fonts" >&2
else
    cmake "$web_build" -DKLONDIKE_WEB_PREFIX="$prefix" -DKLONDIKE_WEB_ASSETS="$assets" >&2
fi
# The start package is made at link time: a change of its files relinks.
stamp="$web_build/assets-start.sha256"
sum=$(cd "$start_assets" && find . -type f -print0 | sort -z | xargs -0 sha256sum | sha256sum)
if [[ ! -f "$stamp" || "$(cat "$stamp")" != "$sum" ]]; then
    rm -f "$web_build/klondike_web.html"
    echo "$sum" >"$stamp"
fi
jobs=${KLONDIKE_WEB_JOBS:-$(nproc)}
((jobs > 8)) && jobs=8
cmake --build "$web_build" -j "$jobs" >&2

# The site: the page under its usual name, the manifest, the service
# worker (told the build's name, so a new build replaces the old offline
# copy) and the icons.
site="$web_build/site"
mkdir -p "$site"
cp "$web_build/klondike_web.html" "$site/index.html"
cp "$web_build/klondike_web.js" "$web_build/klondike_web.wasm" "$web_build/klondike_web.data" "$site/"
cp "$root/web/manifest.webmanifest" "$site/"
version=$( (cat "$site/index.html" "$site/klondike_web.js" "$site/klondike_web.wasm" "$site/klondike_web.data"
    find "$site/assets" -type f -print0 | sort -z | xargs -0 cat) | sha256sum | cut -c1-12)
sed "s/@BUILD@/$version/" "$root/web/sw.js" >"$site/sw.js"
for size in 192 512; do
    [[ -f "$site/icon-$size.png" ]] ||
        convert "$assets/backs/back1.png" -resize "${size}x${size}" -background "#0e6b34" -gravity center \
            -extent "${size}x${size}" "$site/icon-$size.png"
done
log "site: $site"
echo "$site"
