#!/usr/bin/env bash
# Every benchmark, one after another, each printing its figure beside its goal.
# Stops at the first one whose own scenario fails. The idle-window one needs
# Xvfb (sudo apt-get install xvfb) and is skipped, saying so, without it.
# Usage: bench/run_all.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
echo "== cold start";          bash "$here/cold_start_bench.sh" "$build"
echo "== frame CPU per view";  "$build/bench/view_frame_bench" "$build/data"
if command -v Xvfb >/dev/null; then
    echo "== idle window";     bash "$here/idle_window_bench.sh" "$build"
else
    echo "== idle window: skipped, Xvfb is not installed (sudo apt-get install xvfb)"
fi
echo "== text layout";         "$build/bench/text_layout_bench" "$build/data"
echo "== flag write";          "$build/bench/store_bench"
echo "== play-through";        bash "$here/playthrough_bench.sh" "$build"
if [ -f "$here/../build-web/site/index.html" ] && command -v chromium >/dev/null; then
    echo "== browser";         bash "$here/web_bench.sh"
else
    echo "== browser: skipped, no browser build or no chromium (bash scripts/web; bash tests/web/run)"
fi
