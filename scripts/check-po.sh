#!/usr/bin/env bash
# Every translation complete and well-formed: each text marked in the code has
# an entry in every po/<lang>.po, none is fuzzy or empty, and msgfmt --check
# (which holds the numbers' placeholders to the English) passes.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bash scripts/extract-texts.sh "$tmp/whiskerpop.pot" --add-comments=TRANSLATORS:
status=0
for po in po/*.po; do
  lang=$(basename "$po" .po)
  grep -qx "$lang" po/LINGUAS || { echo "$po: not listed in po/LINGUAS"; status=1; }
  msgcmp --use-untranslated "$po" "$tmp/whiskerpop.pot" || { echo "$po: texts of the code missing"; status=1; }
  stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || { echo "$stats"; status=1; continue; }
  case "$stats" in
    *fuzzy*|*untranslated*) echo "$po: $stats"; status=1 ;;
  esac
done
for lang in $(cat po/LINGUAS); do
  [ -f "po/$lang.po" ] || { echo "po/LINGUAS names $lang, but po/$lang.po is missing"; status=1; }
done
exit $status
