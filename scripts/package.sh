#!/usr/bin/env bash
# Builds the Debian package of the game, its server and its tools from the
# release build (build/release/package/whiskerpop_<version>_<arch>.deb).
# The metainfo's screenshots are the layout test's pictures at 1080x1920.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
build=build/release
rm -f "$build"/layout-shots/1080x1920-{home,game,wheel}.png
WP_LAYOUT_SHOTS=1 "$build/tests/test_content" --gtest_brief=1 \
  --gtest_filter='Phones/HomeLayout.*/1080x1920:Phones/GameLayout.*/1080x1920' >/dev/null
rm -rf "$build/package"
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
ls "$build"/package/*.deb
