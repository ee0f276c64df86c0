# SPDX-License-Identifier: MIT
# Sourced by the set-up scripts: step TEXT COMMAND... says TEXT in one line and runs the command
# with its output going to the file $log, which is shown, with the status, only when it fails.
step() {
    echo "$1"
    "${@:2}" >>"$log" 2>&1 && return 0
    local status=$?
    cat "$log" >&2
    echo "Failed: $1 (exit $status)" >&2
    exit "$status"
}
