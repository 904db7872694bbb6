#!/usr/bin/env bash
# The sources whose texts a player reads: what xgettext reads for the catalog.
cd "$(dirname "$0")/.."
find app board content engine gameui home persistence platform \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort
