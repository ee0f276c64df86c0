#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a test command in a home and XDG folders of its own, made before anything starts, so that
# the buses, window managers, settings daemons, clipboard managers and screen readers it starts
# read and write nothing of the caller's; then checks that this held:
# - the caller's home is covered, in a mount namespace of this command's own, by an overlay whose
#   upper folder takes every write (the home itself stays as it was); anything there fails the
#   command. Where no mount namespace can be had, files of the home changed during the command
#   fail it instead;
# - a process the command started and left running fails it, and is ended.
# Nested calls run the command as it is. tests/x11/with_xvfb.sh runs every command through this.
#   tests/x11/private_home.sh COMMAND [ARGS...]
set -uo pipefail
if [ -n "${CARTIVO_PRIVATE_HOME:-}" ] && [ "${1:-}" != --inside ]; then
    exec "$@"
fi

# The caller's home, and the trees under it the command may write to: its source and its build.
if [ "${1:-}" != --inside ]; then
    real=$(cd "${HOME:-/nonexistent}" 2>/dev/null && pwd -P) || real=
    work=$(mktemp -d)
    source_tree=$(cd "$(dirname "$0")/../.." && pwd -P)
    build_tree=$PWD
    while [ "$build_tree" != / ] && ! [ -f "$build_tree/CMakeCache.txt" ]; do
        build_tree=$(dirname "$build_tree")
    done
    [ "$build_tree" = / ] && build_tree=$(pwd -P)
    # In a root made by tools/in_debian.sh "/" is no mount point whose propagation could change,
    # and the namespace there is already private.
    propagation=private
    mountpoint -q / || propagation=unchanged
    namespace=()
    if [ -n "$real" ]; then
        if [ "$(id -u)" -eq 0 ]; then
            namespace=(unshare --mount --propagation "$propagation")
        elif unshare --map-current-user --mount --propagation "$propagation" true 2>/dev/null; then
            namespace=(unshare --map-current-user --mount --propagation "$propagation")
        fi
    fi
    status=0
    "${namespace[@]}" "$0" --inside "$work" "$real" "${#namespace[@]}" "$source_tree" \
        "$build_tree" "$@" || status=$?
    rm -rf "$work"
    exit "$status"
fi

shift
work=$1 real=$2 in_namespace=$3 source_tree=$4 build_tree=$5
shift 5
under() { [[ "$1/" == "$2/"* ]]; } # PATH lies in FOLDER
stamp=$work/stamp
touch "$stamp"
guarded=
if [ -n "$real" ] && [ "$in_namespace" != 0 ]; then
    # The source and build trees keep their own files: bound aside, then back over the overlay.
    mkdir -p "$work/upper" "$work/overlay" "$work/keep"
    kept=()
    for tree in "$source_tree" "$build_tree"; do
        if under "$tree" "$real" && [ "$tree" != "$real" ]; then
            mkdir -p "$work/keep/${#kept[@]}"
            mount --bind "$tree" "$work/keep/${#kept[@]}" && kept+=("$tree")
        fi
    done
    if mount -t overlay overlay \
        -o "lowerdir=$real,upperdir=$work/upper,workdir=$work/overlay" "$real" 2>/dev/null ||
        mount -t overlay overlay \
            -o "userxattr,lowerdir=$real,upperdir=$work/upper,workdir=$work/overlay" "$real" \
            2>/dev/null; then
        guarded=overlay
        for i in "${!kept[@]}"; do
            mount --bind "$work/keep/$i" "${kept[$i]}"
        done
    fi
fi

home=$work/home
export CARTIVO_PRIVATE_HOME=$home HOME=$home XDG_CONFIG_HOME=$home/.config
export XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share
export XDG_STATE_HOME=$home/.local/state XDG_RUNTIME_DIR=$work/run
mkdir -p "$home" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS XAUTHORITY

"$@"
status=$?

# Processes of this command are those with its home in their environment; the buses' services
# may take a moment to see their bus gone.
left() {
    local file pid
    for file in /proc/[0-9]*/environ; do
        pid=${file#/proc/}
        pid=${pid%/environ}
        [ "$pid" = $$ ] && continue
        grep -q -z -x -F "CARTIVO_PRIVATE_HOME=$home" "$file" 2>/dev/null && echo "$pid"
    done
}
SECONDS=0
while [ -n "$(left)" ] && [ "$SECONDS" -lt 5 ]; do
    sleep 0.2
done
pids=$(left)
if [ -n "$pids" ]; then
    echo "FAIL: processes left running by the test, now ended:" >&2
    for pid in $pids; do
        echo "  $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)" >&2
        kill -KILL "$pid" 2>/dev/null
    done
    status=1
fi

# What was written in the caller's home.
written=
if [ "$guarded" = overlay ]; then
    written=$(cd "$work/upper" && find . -mindepth 1 | sed "s|^\.|$real|")
elif [ -n "$real" ]; then
    written=$(find "$real" -xdev -cnewer "$stamp" 2>/dev/null | while read -r path; do
        under "$path" "$source_tree" || under "$path" "$build_tree" || echo "$path"
    done)
fi
if [ -n "$written" ]; then
    echo "FAIL: the test wrote in the caller's home:" >&2
    sed 's/^/  /' <<<"$written" >&2
    status=1
fi
exit "$status"
