#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there: the binary, which finds
# its content pack without --assets, the desktop entry (valid for desktop-file-validate) and the
# icons of the theme.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=/opt/kormath-test
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
root="$work/root$prefix"

[ -x "$root/bin/kormath" ] || fail "no binary at bin/kormath"
[ -f "$root/share/kormath/content/img/title_back_101.jpg" ] || fail "no content pack under share/kormath/content"
entry="$root/share/applications/kormath.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -q '^Categories=Game;AdventureGame;$' "$entry" || fail "desktop entry without its categories"
grep -q '^Name\[ja\]=' "$entry" || fail "desktop entry without a Japanese name"
grep -q '^Icon=kormath$' "$entry" || fail "desktop entry without the icon name"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
else
  fail "desktop-file-validate is missing (tools/install-deps.sh installs desktop-file-utils)"
fi
for s in 16 24 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${s}x${s}/apps/kormath.png"
  [ -f "$icon" ] || fail "no ${s}x${s} icon"
  # The PNG header holds the size: width and height at bytes 16..23.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
  want="0 0 $((s / 256)) $((s % 256)) 0 0 $((s / 256)) $((s % 256))"
  [ "$dims" = "$want" ] || fail "the ${s}x${s} icon is not ${s}x${s} ($dims)"
done

# The installed binary starts from its own place, finds its pack and reaches the title.
out=$(printf 'wait 3000\ndump\nquit\n' | HOME="$work" "$root/bin/kormath" --headless --script - \
  --save-dir "$work/save" 2>"$work/err") || { cat "$work/err" >&2; fail "the installed game did not run"; }
grep -q 'no content pack' "$work/err" && fail "the installed game did not find its content pack"
grep -q 'missing image' "$work/err" && fail "the installed game misses pictures"
echo "$out" | grep -q '"scene":"Opening"' || fail "the installed game did not reach the title"

# make uninstall takes it all away again.
make -s -C "$(dirname "$0")/../.." uninstall PREFIX="$prefix" DESTDIR="$work/root" >/dev/null
left=$(find "$work/root" -type f | head -5)
[ -z "$left" ] || fail "uninstall left files behind: $left"
echo "install test passed"
