#!/bin/bash
# Exit codes of the headless driver: 0 at the end of a script or on quit, 2 on a script error or a
# wrong command line, with the message naming the line.
# usage: script_exit_codes.sh KORMATH CONTENT_DIR
set -u
bin=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() {
    echo "FAIL: $*" >&2
    fails=$((fails + 1))
}

run() {  # run SCRIPT_TEXT [extra args...]: sets rc, out, err
    local text=$1
    shift
    printf '%s' "$text" >"$work/script.txt"
    timeout 120 "$bin" --headless --assets "$content" --save-dir "$work/save" --script "$work/script.txt" "$@" \
        >"$work/out" 2>"$work/err"
    rc=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}

# End of script: 0, one JSON line per dump.
run $'# start-up\nwait 1000\ndump\n\ndump\n'
[ "$rc" = 0 ] || fail "end of script: exit $rc, stderr: $err"
[ "$(printf '%s\n' "$out" | grep -c '^{"')" = 2 ] || fail "end of script: expected two dump lines, got: $out"
printf '%s\n' "$out" | head -1 | grep -q '"time":1000' || fail "end of script: the first dump is not at 1000 ms"

# Script errors: 2, "script line N: ..." on stderr, nothing after the bad line runs.
check_error() {  # check_error SCRIPT LINE_NO TEXT
    run "$1"
    [ "$rc" = 2 ] || fail "script error ($3): exit $rc"
    printf '%s\n' "$err" | grep -q "^script line $2: .*$3" || fail "script error ($3): stderr was: $err"
    [ -z "$out" ] || fail "script error ($3): something ran after the bad line: $out"
}
check_error $'wait 100\n\nfrobnicate 1\ndump\n' 3 'unknown command "frobnicate"'
check_error $'tap 10 ten\ndump\n' 1 'bad number "ten"'
check_error $'# comment\nalert 1\ndump\n' 2 'no alert is open'
check_error $'wait 1\nwait 1\nwait 1\nwebrequest bbs http://example.com/\ndump\n' 4 'does not exist'

# quit ends the run at once.
run $'quit\nnonsense\n'
[ "$rc" = 0 ] || fail "quit: exit $rc, stderr: $err"

# An unconsumed back key ends the app; in the game the back key is consumed and nothing ends.
run $'wait 1000\nkey back down\nkey back up\ndump\n'
[ "$rc" = 0 ] || fail "back key: exit $rc, stderr: $err"
printf '%s\n' "$out" | grep -q '^{"' || fail "back key: the game's key handler should keep the app running"

# Command-line errors.
timeout 60 "$bin" --script "$work/script.txt" --save-dir "$work/save" >/dev/null 2>"$work/err"
rc=$?
[ "$rc" = 2 ] || fail "--script without --headless: exit $rc"
grep -q "usage:" "$work/err" || fail "--script without --headless: no usage"
timeout 60 "$bin" --headless --bogus >/dev/null 2>"$work/err"
rc=$?
[ "$rc" = 2 ] || fail "unknown option: exit $rc"
grep -q -- '--bogus' "$work/err" || fail "unknown option: not named"
timeout 60 "$bin" --headless --script "$work/no-such-script" --save-dir "$work/save" >/dev/null 2>"$work/err"
rc=$?
[ "$rc" = 2 ] || fail "missing script file: exit $rc"
mkdir -p "$work/a-directory"
timeout 60 "$bin" --headless --script "$work/a-directory" --save-dir "$work/save" >/dev/null 2>"$work/err"
rc=$?
[ "$rc" = 2 ] || fail "script that is a directory: exit $rc"
grep -q "a-directory" "$work/err" || fail "script that is a directory: not named: $(cat "$work/err")"
for bad in "--window 12" "--window axb" "--seed -1" "--seed x"; do
    # shellcheck disable=SC2086
    timeout 60 "$bin" --headless $bad >/dev/null 2>&1
    rc=$?
    [ "$rc" = 2 ] || fail "$bad: exit $rc"
done
timeout 60 "$bin" --help >"$work/out" 2>&1
rc=$?
[ "$rc" = 0 ] || fail "--help: exit $rc"
grep -q -- '--save-dir' "$work/out" || fail "--help does not list --save-dir"

[ "$fails" = 0 ] && echo "ok"
exit $((fails > 0))
