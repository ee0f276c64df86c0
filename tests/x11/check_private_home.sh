#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The guard every desktop test runs in (private_home.sh): the command gets a home and XDG folders of
# its own; a file written in the caller's home by its real path, as a program that reads the home
# from the password database does, fails the command and stays out of that home; a process left
# running fails it and is ended; a command that does neither passes.
#   check_private_home.sh
set -uo pipefail
guard=$(dirname "$0")/private_home.sh
unset CARTIVO_PRIVATE_HOME
real=$(cd "$HOME" && pwd -P)
probe=$real/.cartivo-check-private-home.$$
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

said=$("$guard" sh -c \
    'echo "$HOME $XDG_CONFIG_HOME $XDG_CACHE_HOME $XDG_RUNTIME_DIR"; touch "$HOME/x"')
status=$?
read -r home config cache runtime <<<"$said"
if [ "$status" -ne 0 ] || [ "$home" = "$real" ] || [ "$config" != "$home/.config" ] ||
    [ "$cache" != "$home/.cache" ] || [[ "$runtime" != "$(dirname "$home")"/* ]]; then
    fail "a clean command: exit $status, folders $said"
else
    echo "a clean command passes, in $home"
fi
[ -e "$home" ] && fail "the private home $home was left behind"

"$guard" sh -c 'mkdir -p "$1/sub" && echo x >"$1/sub/file"' sh "$probe" 2>"$probe.err"
status=$?
if [ "$status" -eq 0 ] || ! grep -q -F "$probe/sub/file" "$probe.err"; then
    fail "a write in the caller's home: exit $status; said: $(cat "$probe.err")"
else
    echo "a write in the caller's home fails it: $(tr '\n' ' ' <"$probe.err")"
fi
rm -f "$probe.err"
if [ -e "$probe" ]; then
    # No mount namespace here: the write was seen afterwards, and is undone.
    echo "(no mount namespace: the home was compared before and after)"
    rm -rf "$probe"
fi

# Gone, or a zombie its parent has not yet reaped.
gone() {
    for _ in $(seq 100); do
        [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null || echo Z)" = Z ] && return 0
        sleep 0.1
    done
    return 1
}
sleeper=$(mktemp)
"$guard" sh -c 'sleep 300 & echo $! >"$1"' sh "$sleeper" 2>"$sleeper.err"
status=$?
pid=$(cat "$sleeper")
if [ "$status" -eq 0 ] || ! grep -q "left running" "$sleeper.err"; then
    fail "a process left running: exit $status; said: $(cat "$sleeper.err")"
elif ! gone "$pid"; then
    fail "the process left running ($pid) was not ended"
    kill "$pid"
else
    echo "a process left running fails it, and is ended"
fi
rm -f "$sleeper" "$sleeper.err"
exit "$failed"
