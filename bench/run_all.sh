#!/usr/bin/env bash
# Every benchmark, one after another, each printing its figures beside their
# goals. Stops at the first one whose own scenario fails. The window ones need
# Xvfb, xdotool and strace (scripts/deps installs them) and are skipped, saying
# so, without them. Pinned to two cores: taskset -c 0,1 bash bench/run_all.sh
# Usage: bench/run_all.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
echo "== on $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== cold start";          bash "$here/cold_start_bench.sh" "$build"
echo "== frame CPU";           "$build/bench/view_frame_bench" "$build/data"
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v strace >/dev/null; then
    echo "== idle window";     bash "$here/idle_window_bench.sh" "$build"
    echo "== window";          bash "$here/window_bench.sh" "$build"
else
    echo "== idle window, window: skipped, Xvfb, xdotool or strace is not installed (bash scripts/deps)"
fi
echo "== text layout";         "$build/bench/text_layout_bench" "$build/data"
echo "== flag write";          "$build/bench/store_bench" 400
echo "== play-through";        bash "$here/playthrough_bench.sh" "$build"
if [ -f "$here/../build-web/site/index.html" ] && command -v chromium >/dev/null; then
    echo "== browser";         bash "$here/web_bench.sh"
else
    echo "== browser: skipped, no browser build or no chromium (bash scripts/web; bash tests/web/run)"
fi
