#!/usr/bin/env bash
# Serves a built site folder (default build-web/site) on 127.0.0.1 and prints
# its address. PORT picks the port (default 8080; 0 takes any free one).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
site=${1:-$root/build-web/site}
exec python3 "$root/tools/web/serve.py" "$site" "${PORT:-8080}"
