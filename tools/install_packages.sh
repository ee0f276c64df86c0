#!/usr/bin/env bash
# Installs the Debian packages named that are missing, with apt-get (through sudo when not
# root); nothing happens when all of them are there. Where sudo would have to ask for a password
# and there is no terminal to ask on, it says in one line what to install and how, and fails.
#   tools/install_packages.sh PACKAGE...
set -euo pipefail
missing=()
for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null ||
        { ! sudo -n true 2>/dev/null && ! { : </dev/tty; } 2>/dev/null; }; then
        echo "Cartivo needs these Debian packages: ${missing[*]}; install them as root with:" \
            "apt-get install ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing ${missing[*]}"
# Another apt-get (a second build side by side, say) is waited for rather than failed on: dpkg's
# lock by apt's own option, the package lists' lock, which that option does not cover, by asking
# again while the lock is what stops it.
wait_lock=(-o DPkg::Lock::Timeout=900)
for _ in $(seq 180); do
    status=0
    "${sudo[@]}" apt-get update -qq 2>"${TMPDIR:-/tmp}/cartivo-apt.$$" || status=$?
    grep -q 'Could not get lock' "${TMPDIR:-/tmp}/cartivo-apt.$$" || break
    sleep 5
done
cat "${TMPDIR:-/tmp}/cartivo-apt.$$" >&2
rm -f "${TMPDIR:-/tmp}/cartivo-apt.$$"
[ "$status" -eq 0 ] || exit "$status"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" </dev/null
