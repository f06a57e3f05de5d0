#!/bin/bash
# `--script -` reads commands as they arrive and answers every dump at once, so that a test can
# drive the game through a pipe, one command at a time.
# usage: script_pipe.sh KORMATH CONTENT_DIR
set -u
bin=$1
content=$2
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkfifo "$work/in" "$work/out"
"$bin" --headless --script - --assets "$content" --save-dir "$work/save" <"$work/in" >"$work/out" 2>"$work/err" &
pid=$!
exec 3>"$work/in" 4<"$work/out"

ask() {  # ask COMMANDS...: sends the lines (the last one a dump) and reads one answer line
    printf '%s\n' "$@" >&3
    IFS= read -r -t 60 line <&4 || fail "no answer to: $* (stderr: $(cat "$work/err"))"
    printf '%s' "$line"
}

first=$(ask dump)
printf '%s' "$first" | grep -q '"time":0' || fail "first dump: $first"
second=$(ask "wait 1000" dump)
printf '%s' "$second" | grep -q '"time":1000' || fail "second dump: $second"
third=$(ask "wait 500" "# a comment" "" dump)
printf '%s' "$third" | grep -q '"time":1500' || fail "third dump: $third"

# The process is still waiting for input; quit ends it with 0.
kill -0 "$pid" 2>/dev/null || fail "the driver ended before quit"
printf 'quit\n' >&3
exec 3>&-
for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
wait "$pid"
rc=$?
pid=
[ "$rc" = 0 ] || fail "exit $rc after quit"

# A script error through the pipe: exit 2, line named.
"$bin" --headless --script - --assets "$content" --save-dir "$work/save" <"$work/in" >/dev/null 2>"$work/err" &
pid=$!
exec 3>"$work/in"
printf 'dump\nwait 10\nbogus\n' >&3
exec 3>&-
wait "$pid"
rc=$?
pid=
[ "$rc" = 2 ] || fail "script error through a pipe: exit $rc"
grep -q '^script line 3: unknown command "bogus"' "$work/err" || fail "script error message: $(cat "$work/err")"
echo ok
