#!/usr/bin/env bash
# The harnesses' play-through: the game's own play-through by taps and drags
# (tests/scenarios/playthrough.scenario) without its screenshots, so the two
# never drift apart.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
grep -v '^[[:space:]]*screenshot ' "$here/../scenarios/playthrough.scenario"
