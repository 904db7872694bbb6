#!/usr/bin/env bash
# Gathers the texts marked in the code into a catalog template:
#   extract-texts.sh OUT.pot [more xgettext options]
# The build, check-po.sh and update-po.sh all read the texts this one way;
# XGETTEXT names the program where it is not the one on PATH.
set -euo pipefail
out=$(realpath -m "$1")
shift
cd "$(dirname "$0")/.."
bash scripts/po-sources.sh |
  "${XGETTEXT:-xgettext}" --from-code=UTF-8 --language=C++ --keyword=Tr --keyword=TrNoop --keyword=TrView \
    --package-name=whiskerpop "$@" -o "$out" -f -
