#!/usr/bin/env bash
# Builds the web version (tools/web/build.sh) and runs its tests: the page in
# headless Chromium (the game by touch; the start and the art on demand), and
# the node build against the native binary.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
site=$("$root/tools/web/build.sh" | tail -1)
# npm comes with some builds of node and is a package of its own in Debian's:
# not in packages.txt, where it would fight a node that brings its own.
if ! command -v npm >/dev/null; then
    sudo=""
    [[ "$(id -u)" -ne 0 ]] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq npm
fi
# playwright-core drives the machine's chromium; it never downloads a browser.
(cd "$root/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
cmake --build "$root/build" --target klondike
status=0
node "$root/tests/web/node_test.mjs" "$root/build" "$(dirname "$site")" || status=1
node "$root/tests/web/browser_test.mjs" "$site" || status=1
node "$root/tests/web/loader_test.mjs" "$site" || status=1
exit $status
