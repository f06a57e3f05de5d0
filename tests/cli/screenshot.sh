#!/bin/bash
# `screenshot FILE` writes the current frame as a PNG of the window size.
# usage: screenshot.sh KORMATH CONTENT_DIR
set -u
bin=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

png_size() {  # prints "W H" of a PNG (IHDR), or fails
    local f=$1
    [ "$(od -An -tx1 -N8 "$f" | tr -d ' \n')" = "89504e470d0a1a0a" ] || return 1
    local b
    read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$f")"
    echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3])) $(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

for size in 960x640 800x600; do
    shot="$work/shot-$size.png"
    args=()
    [ "$size" != 960x640 ] && args=(--window "$size")
    printf 'wait 3000\nscreenshot %s\n' "$shot" >"$work/script.txt"
    timeout 120 "$bin" --headless --assets "$content" --save-dir "$work/save" "${args[@]}" --script "$work/script.txt" \
        2>"$work/err"
    rc=$?
    [ "$rc" = 0 ] || fail "$size: exit $rc: $(cat "$work/err")"
    [ -s "$shot" ] || fail "$size: no screenshot written"
    got=$(png_size "$shot") || fail "$size: not a PNG"
    [ "$got" = "${size/x/ }" ] || fail "$size: the picture is $got"
done

# A screenshot that cannot be written is a script error.
printf 'screenshot %s\n' "$work/no/such/dir/shot.png" >"$work/script.txt"
timeout 120 "$bin" --headless --assets "$content" --save-dir "$work/save" --script "$work/script.txt" 2>"$work/err"
rc=$?
[ "$rc" = 2 ] || fail "unwritable screenshot: exit $rc"
grep -q '^script line 1: screenshot' "$work/err" || fail "unwritable screenshot: $(cat "$work/err")"

# Only a regular file is a screenshot's place: a FIFO is refused at once instead of hanging.
mkfifo "$work/fifo"
printf 'screenshot %s\n' "$work/fifo" >"$work/script.txt"
timeout 60 "$bin" --headless --assets "$content" --save-dir "$work/save" --script "$work/script.txt" 2>"$work/err"
rc=$?
[ "$rc" = 2 ] || fail "screenshot to a FIFO: exit $rc"
grep -q 'not a regular file' "$work/err" || fail "screenshot to a FIFO: $(cat "$work/err")"

# A full disk (here: a limit on the size of files written) is a failure, and leaves no torn PNG.
shot="$work/full.png"
printf 'wait 3000\nscreenshot %s\n' "$shot" >"$work/script.txt"
(
    ulimit -f 16
    trap '' XFSZ
    exec timeout 120 "$bin" --headless --assets "$content" --save-dir "$work/save" --script "$work/script.txt" \
        2>"$work/err"
)
rc=$?
[ "$rc" = 1 ] || fail "screenshot on a full disk: exit $rc: $(cat "$work/err")"
grep -q '^script line 2: .*screenshot' "$work/err" || fail "screenshot on a full disk: $(cat "$work/err")"
[ -e "$shot" ] && fail "screenshot on a full disk: a torn file was left"
ls -a "$work" | grep -q 'tmp-' && fail "screenshot on a full disk: a temporary file was left"
echo ok
