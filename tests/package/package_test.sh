#!/usr/bin/env bash
# The Debian package as a player's machine meets it: lintian with no errors or warnings, valid
# metainfo and menu entry, installed with dpkg into a clean root of its own, the
# installed game playing a move headless and drawing what the build tree's game
# draws, and a purge that leaves the root as it was.
#   tests/package/package_test.sh [PACKAGE.deb]   (default: build/release/package/*.deb)
set -euo pipefail
cd "$(dirname "$0")/../.."
deb=${1:-$(ls build/release/package/whiskerpop_*.deb)}
if [ "$(id -u)" -ne 0 ]; then
  echo "package test: dpkg installs as root only; run it as root (CI does)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

echo "== dpkg -I"
dpkg-deb -I "$deb"
echo "== lintian"
lintian --fail-on error,warning --display-info "$deb"

# Every dependency dpkg-shlibdeps found must be installable here: this machine runs the game.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2-2.0-0' <<<"$depends" || fail "Depends has no SDL: $depends"
for dep in $(tr ',' '\n' <<<"$depends" | sed 's/[(|].*//; s/ //g'); do
  dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q "install ok installed" || fail "$dep is not installed"
done

root=$work/root
mkdir -p "$root"/var/lib/dpkg/{info,updates,triggers} "$root"/usr/share/fonts/truetype
touch "$root"/var/lib/dpkg/{status,available}
# What fonts-comfortaa and fonts-dejavu-core would have put there.
for family in comfortaa dejavu; do ln -s "/usr/share/fonts/truetype/$family" "$root/usr/share/fonts/truetype/$family"; done
snapshot() { (cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort); }
snapshot >"$work/before"

echo "== install into a clean root"
# The libraries it depends on are this machine's, outside the root's own records.
dpkg --root="$root" --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"
dpkg --root="$root" -s whiskerpop | grep -q "^Status: install ok installed" || fail "not installed"
for file in usr/games/whiskerpop usr/games/whiskerpop-server usr/games/whiskerpop-savetool \
  usr/share/games/whiskerpop/assets/settings.json usr/share/games/whiskerpop/server/settings.json \
  usr/share/applications/whiskerpop.desktop usr/share/metainfo/com.whiskerpop.game.metainfo.xml \
  usr/share/icons/hicolor/256x256/apps/whiskerpop.png usr/share/man/man6/whiskerpop.6.gz \
  usr/share/doc/whiskerpop/copyright usr/share/doc/whiskerpop/changelog.gz; do
  [ -e "$root/$file" ] || fail "$file is missing"
done
[ -r "$root/usr/share/games/whiskerpop/assets/fonts/Comfortaa-Bold.ttf" ] || fail "the font link leads nowhere"
for shot in home game wheel; do
  size=$(identify -format %wx%h "$root/usr/share/games/whiskerpop/screenshots/$shot.png")
  [ "$size" = 1080x1920 ] || fail "screenshot $shot is $size"
done

echo "== appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.whiskerpop.game.metainfo.xml"
if command -v desktop-file-validate >/dev/null; then
  echo "== desktop-file-validate"
  desktop-file-validate "$root/usr/share/applications/whiskerpop.desktop"
fi
grep -qx 'Exec=/usr/games/whiskerpop' "$root/usr/share/applications/whiskerpop.desktop" || fail "Exec line"

echo "== the installed game plays a move"
script() {
  # Seed 11 deals three yellow cats at the top row's columns 4 to 6.
  printf '%s\n' 'wait 0.5' 'click OnClickNewGameButton' 'wait 3' 'tap 0 4' 'wait 3' 'dump board' "screenshot $1"
}
play() {  # GAME NAME: plays the script, its output in NAME.out, its picture NAME.png
  script "$work/$2.png" | "$1" --headless --seed 11 --date 2026-12-26 --screen 270x480 \
    --data-dir "$work/$2-data" --script - >"$work/$2.out" 2>"$work/$2.err" || fail "$2 exited $?: $(cat "$work/$2.err")"
}
play "$root/usr/games/whiskerpop" installed
play build/release/app/whiskerpop built
! grep -q "Asset folder not found" "$work/installed.err" || fail "the installed game found no assets"
[ "$(head -c 4 "$work/installed.png" | tail -c 3)" = PNG ] || fail "no screenshot"
# The log beside the dump names times and paths; the board is what must match.
board() { grep -oE '^[A-Z.]{10}' "$work/$1.out"; }
[ "$(board installed | head -1)" = GWPW...GPB ] || fail "the move was not played: $(cat "$work/installed.out")"
[ "$(board installed)" = "$(board built)" ] || fail "the board differs from the build tree's"
board installed
cmp -s "$work/installed.png" "$work/built.png" || fail "the picture differs from the build tree's"
"$root/usr/games/whiskerpop" --version
for tool in whiskerpop-server whiskerpop-savetool whiskerpop-configtool whiskerpop-soundcheck; do
  out=$("$root/usr/games/$tool" --help 2>&1 || true)
  grep -q "usage: ${tool#whiskerpop-}\|usage: whiskerpop-server" <<<"$out" || fail "$tool does not run: $out"
done

echo "== purge"
# dpkg keeps usr/share, where the font stand-ins live; the snapshot holds it to the rest.
dpkg --root="$root" --purge whiskerpop
snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "the purge left files behind"
echo "package test: passed"
