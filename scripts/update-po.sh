#!/usr/bin/env bash
# Merges the texts marked in the code into every po/<lang>.po; new ones come
# in empty, for a translator to fill (scripts/check-po.sh fails until then).
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bash scripts/extract-texts.sh "$tmp/whiskerpop.pot" --add-location=file
for po in po/*.po; do msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po" "$tmp/whiskerpop.pot"; done
