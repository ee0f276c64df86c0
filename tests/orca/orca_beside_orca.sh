#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Orca scenario beside another Orca of the same user, as a developer who uses Orca runs the
# tests: a stand-in for that Orca runs on an X server, D-Bus session and home of its own, and the
# scenario (orca_scenario.sh) must pass, not be skipped, and leave the stand-in as it was: still
# running, its home (its settings, GTK's accessibility key) unchanged, nothing spoken through it.
#   tests/orca/orca_beside_orca.sh CARTIVO CATALOGUE
# Exit status: 0 passed, 1 failed, 77 no PID namespace can be had here.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# A PID namespace of its own, so that no Orca of another test run on this machine stands in.
if [ -z "${CARTIVO_BESIDE:-}" ]; then
    # In a root made by tools/in_debian.sh "/" is no mount point, and its namespace is private.
    propagation=private
    mountpoint -q / || propagation=unchanged
    alone=(unshare --pid --fork --kill-child --mount --mount-proc --propagation "$propagation")
    [ "$(id -u)" -eq 0 ] || alone+=(--map-current-user)
    if ! "${alone[@]}" true 2>/dev/null; then
        echo "SKIP: no PID namespace can be had here"
        exit 77
    fi
    exec env CARTIVO_BESIDE=1 "${alone[@]}" "$here/../x11/with_xvfb.sh" dbus-run-session -- \
        "$0" "$@"
fi
exec 2>&1
work=$(mktemp -d)
orca_pid=
stop() {
    [ -n "$orca_pid" ] && kill -KILL "$orca_pid" 2>/dev/null && wait "$orca_pid" 2>/dev/null
    rm -rf "$work"
}
trap stop EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# The developer's Orca, in this test's home (with_xvfb.sh), speaking to no synthesiser.
debug=$work/developer-orca-debug.txt prefs=$work/prefs
mkdir -p "$prefs"
echo 'from orca import debug; debug.debugFile.reconfigure(line_buffering=True)' \
    >"$prefs/orca-customizations.py"
SPEECHD_CMD=/bin/false orca -u "$prefs" --debug-file "$debug" >"$work/orca.log" 2>&1 &
orca_pid=$!
for _ in $(seq 200); do
    grep -q -E 'ORCA: Starting (ATSPI registry|Atspi main event loop)' "$debug" 2>/dev/null && break
    sleep 0.1
done
grep -q -E 'ORCA: Starting' "$debug" 2>/dev/null || fail "the developer's Orca did not start"
# Orca writes its settings once it has started; wait for its home to be still.
snapshot() { find "$HOME" "$prefs" -type f -print0 | sort -z | xargs -0 md5sum; }
before=$(snapshot)
for _ in $(seq 20); do
    sleep 0.5
    now=$(snapshot)
    [ "$now" = "$before" ] && break
    before=$now
done
spoken=$(grep -c "SPEECH OUTPUT" "$debug")

# The scenario as the developer runs it: in the developer's home, which its own guard
# (tests/x11/private_home.sh) covers and fails on any write to.
status=0
env -u CARTIVO_PRIVATE_HOME -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    "$here/orca_scenario.sh" "$@" >"$work/scenario.log" 2>&1 || status=$?
tail -n 3 "$work/scenario.log"
if [ "$status" -ne 0 ]; then
    cat "$work/scenario.log"
    fail "the scenario beside another Orca: exit $status"
fi

[ "$(cut -d' ' -f3 "/proc/$orca_pid/stat" 2>/dev/null || echo Z)" != Z ] ||
    fail "the developer's Orca was stopped"
[ "$(snapshot)" = "$before" ] || fail "the developer's Orca's settings changed:
$(diff <(echo "$before") <(snapshot))"
[ "$(grep -c "SPEECH OUTPUT" "$debug")" = "$spoken" ] ||
    fail "the developer's Orca spoke: $(grep "SPEECH OUTPUT" "$debug" | tail -n +$((spoken + 1)))"
echo "passed: the developer's Orca still runs, unchanged, and said nothing more"
