#!/usr/bin/env bash
# Builds the release preset and runs every benchmark; each figure carries its
# unit, and the paired ones their floor beside them. Extra arguments go to
# every benchmark binary (e.g. --benchmark_filter=Draw).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
log=build/release/bench/bench.log
: >"$log"
for src in bench/*.cpp; do
  name=$(basename "$src" .cpp)
  echo "== $name"
  # The game's own log lines go to the log file, not between the figures.
  ./build/release/bench/"$name" --benchmark_color=false "$@" 2>>"$log"
done
echo "(game log lines of the run: $log)"
