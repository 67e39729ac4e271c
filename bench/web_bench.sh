#!/usr/bin/env bash
# The browser build's figures (bench/web_bench.mjs) for build-web/site/ (bash scripts/web first).
#   bench/web_bench.sh [--doc] [SITE]   --doc: also writes them into docs/performance.md, between
#                                       "<!-- browser figures -->" and "<!-- /browser figures -->"
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
doc=
if [ "${1:-}" = --doc ]; then doc=$here/../docs/performance.md; shift; fi
site=${1:-$here/../build-web/site}
[ -f "$site/index.html" ] || { echo "no $site/index.html: run bash scripts/web first" >&2; exit 1; }
[ -d "$here/../tests/web/node_modules/playwright-core" ] || (cd "$here/../tests/web" && npm ci --no-audit --no-fund --loglevel=error)
[ -f "$here/web/node_modules/lighthouse/package.json" ] || (cd "$here/web" && npm ci --no-audit --no-fund --loglevel=error)
out=$(node "$here/web_bench.mjs" "$site")
echo "$out"
[ -n "$doc" ] || exit 0
commit=$(git -C "$here/.." rev-parse --short HEAD)
FIGURES="$out" COMMIT="$commit" python3 - "$doc" <<'PY'
import os, re, sys
doc = sys.argv[1]
block = (f"Written by `bench/web_bench.sh --doc` at commit {os.environ['COMMIT']}:\n\n```\n"
         + os.environ["FIGURES"].strip() + "\n```")
text = open(doc, encoding="utf-8").read()
new = re.sub(r"(<!-- browser figures -->\n)(?:.*?\n)?(<!-- /browser figures -->)",
             lambda m: m.group(1) + block + "\n" + m.group(2), text, flags=re.S)
if new == text and block not in text:
    sys.exit(f"{doc}: no <!-- browser figures --> block to write into")
open(doc, "w", encoding="utf-8").write(new)
PY
echo "docs/performance.md: browser figures written"
