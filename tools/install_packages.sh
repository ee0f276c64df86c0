#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages named that are missing, with apt-get (through sudo when not
# root); nothing happens when all of them are there. Where that cannot be done here (no sudo, or
# sudo refuses or would ask for a password with no terminal to ask on), it says in one line what
# to install and the command for it, and fails. apt's and dpkg's output goes to a log, shown
# only when a step fails; each step says what it does in one line.
#   tools/install_packages.sh PACKAGE...
set -euo pipefail
missing=()
for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The command as this script runs it, so that the one typed by hand installs the same packages.
command="apt-get install --no-install-recommends ${missing[*]}"
cannot() {
    echo "Cartivo needs these Debian packages: ${missing[*]}; install them $1: $2" >&2
    exit 1
}
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || cannot "as root" "$command"
    # sudo asks for its password once, on the terminal if there is one; its refusal ("not in the
    # sudoers file") or a missing terminal both end in the one line above.
    if ! sudo -n true 2>/dev/null; then
        { : </dev/tty; } 2>/dev/null && sudo -v </dev/tty ||
            cannot "with" "sudo $command"
    fi
    sudo=(sudo)
fi

log=$(mktemp "${TMPDIR:-/tmp}/cartivo-apt.XXXXXX")
trap 'rm -f "$log"' EXIT
. "$(dirname "$0")/step.sh"

# Another apt-get (a second build side by side, say) is waited for rather than failed on: dpkg's
# lock by apt's own option, the package lists' lock, which that option does not cover, by asking
# again while the lock is what stops it.
update() {
    local status
    for _ in $(seq 180); do
        status=0
        : >"$log.update"
        "${sudo[@]}" apt-get update -qq >"$log.update" 2>&1 || status=$?
        cat "$log.update"
        grep -q 'Could not get lock' "$log.update" || break
        sleep 5
    done
    rm -f "$log.update"
    return "$status"
}
step "Updating the package lists" update
step "Installing ${missing[*]}" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}" </dev/null
