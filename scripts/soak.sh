#!/usr/bin/env bash
# The long soak: the autoplay player runs the game for 1000 levels (or the
# number given) in score mode and in time mode, every frame checked, and
# prints each mode's figures: levels, wins, losses, revives, frames, time,
# resident memory. Extra arguments go to the test binary.
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-1000}"
shift || true
cmake --preset release >/dev/null
cmake --build --preset release -j 8 --target test_soak
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
log=build/release/tests/soak.log
echo "== soak, $levels levels per mode (game log lines: $log)"
# The game's own log lines go to the log file, not between the figures.
WP_SOAK_LEVELS="$levels" ./build/release/tests/test_soak --gtest_color=no "$@" 2>"$log"
