#!/usr/bin/env bash
# The browser build's figures (bench/web_bench.mjs) for build-web/site/ (bash scripts/web first).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=${1:-$here/../build-web/site}
[ -d "$here/../tests/web/node_modules/playwright-core" ] || (cd "$here/../tests/web" && npm ci --no-audit --no-fund --loglevel=error)
node "$here/web_bench.mjs" "$site"
