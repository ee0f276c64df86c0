#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the X server helper: a server that cannot start shows its own complaint, a failing
# command keeps its status and shows the server's log, and servers started side by side each
# get a display of their own.
#   tests/x11/check_with_xvfb.sh
set -uo pipefail
helper=$(dirname "$0")/with_xvfb.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$helper" -s "-screen 0 1024x768x24 -no-such-option" true >"$work/out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "a server that cannot start gave status $status"
grep -q "Xvfb did not start" "$work/out" && grep -q "Unrecognized option: -no-such-option" "$work/out" ||
    fail "a server that cannot start did not show its log:
$(cat "$work/out")"

"$helper" sh -c 'xdpyinfo >/dev/null && exit 3' >"$work/out" 2>&1
status=$?
[ "$status" -eq 3 ] || fail "a command that reached the server and exited with 3 gave $status:
$(cat "$work/out")"
grep -q "the X server's log" "$work/out" || fail "a failing command did not show the server's log"

"$helper" xdpyinfo >"$work/out" 2>&1 || fail "xdpyinfo on the server failed:
$(cat "$work/out")"
grep -q "the X server's log" "$work/out" && fail "a command that passed showed the server's log"

for i in 1 2 3 4; do
    "$helper" sh -c 'xdpyinfo | grep "^name of display" && sleep 1' >"$work/side$i" 2>&1 &
done
wait
displays=$(cat "$work"/side* | grep -c "^name of display")
distinct=$(cat "$work"/side* | grep "^name of display" | sort -u | wc -l)
[ "$displays" -eq 4 ] && [ "$distinct" -eq 4 ] ||
    fail "four servers side by side: $displays reached, $distinct displays
$(cat "$work"/side*)"
echo "with_xvfb.sh checks passed"
