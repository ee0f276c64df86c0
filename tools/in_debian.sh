#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on this project inside a Debian root of another release, made with mmdebstrap
# from the package archive this machine already uses, and kept between runs.
#   tools/in_debian.sh SUITE COMMAND [ARGS...]   e.g. tools/in_debian.sh trixie ./build.sh test system
# The root lives in ${CARTIVO_ROOTS:-/var/cache/cartivo}/debian-SUITE; its package lists are
# brought up to date (apt-get update and dist-upgrade) when they are a day old. Delete the folder
# to start afresh. The working tree (without build folders and .git) is copied to /src/NAME in the
# root, where NAME is this clone's, so build folders there are reused by the next run; a copy
# unused for a week is deleted. The command runs with the root's own /proc in a PID namespace of
# its own and the machine's /tmp, /dev and /sys, so X servers started inside and outside never
# take the same display.
# Exit status: the command's; 77 when this machine cannot make the root (not root, not Debian),
# with one line saying why.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
    echo "usage: $0 SUITE COMMAND [ARGS...]" >&2
    exit 2
fi
suite=$1
shift

skip() {
    echo "skipped Debian $suite: $*"
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "making a Debian root needs root"
command -v apt-get >/dev/null && [ -r /etc/debian_version ] || skip "this machine is not Debian-based"

# The archive and its security updates as this machine's own apt sources give them.
host=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
targets=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' | sort -u)
archive=$(awk -v s="$host" '$2 == s { print $1; exit }' <<<"$targets")
security=$(awk -v s="$host-security" '$2 == s { print $1; exit }' <<<"$targets")
[ -n "$archive" ] || skip "no Debian archive for $host in this machine's apt sources"

roots=${CARTIVO_ROOTS:-/var/cache/cartivo}
root=$roots/debian-$suite
mkdir -p "$roots"
tools/install_packages.sh mmdebstrap rsync util-linux

sources=$(mktemp)
trap 'rm -f "$sources"' EXIT
echo "deb $archive $suite main" >"$sources"
options=()
if [ "$suite" != unstable ] && [ "$suite" != sid ]; then
    echo "deb $archive $suite-updates main" >>"$sources"
    [ -n "$security" ] && echo "deb $security $suite-security main" >>"$sources"
else
    # Unstable's index is valid for a week only, and a mirror may lag behind that; its
    # signature is still checked.
    options=(--aptopt='Acquire::Check-Valid-Until "false"')
fi

# What apt, dpkg and mmdebstrap print goes to a log, shown only when a step fails; each step says
# what it does in one line.
log=$(mktemp)
trap 'rm -f "$sources" "$log"' EXIT
. tools/step.sh
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@" </dev/null; }

# One run at a time makes or refreshes the root; runs side by side share it afterwards.
exec 9>"$root.lock"
flock 9
if ! [ -x "$root/usr/bin/apt-get" ]; then
    rm -rf "$root" "$root.new"
    step "Making a Debian $suite root in $root" mmdebstrap --variant=minbase \
        --include=ca-certificates "${options[@]}" "$suite" "$root.new" "$sources"
    mv "$root.new" "$root"
elif [ -z "$(find "$root/var/lib/apt/lists" -maxdepth 1 -name '*_Packages' -mmin -1440)" ]; then
    cp "$sources" "$root/etc/apt/sources.list"
    step "Refreshing the Debian $suite root's package lists" in_root apt-get update -qq
    step "Upgrading the Debian $suite root's packages" in_root apt-get dist-upgrade -y
fi
# The packages apt downloads are not kept once installed, here or by the builds inside; what an
# older root kept goes now (a run inside that holds apt's lock keeps them until the next).
echo 'APT::Keep-Downloaded-Packages "false";' >"$root/etc/apt/apt.conf.d/50cartivo-no-cache"
in_root apt-get clean >/dev/null 2>&1 || true
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# This clone's copy of the tree, by the clone's name and where it is. Only files whose content
# differs are copied, and they take the time of the copy, so the build there remakes what changed.
name=$(basename "$PWD")-$(pwd -P | md5sum | cut -c1-8)
mkdir -p "$root/src/$name"
touch "$root/src/$name"
# Copies of clones unused for a week go, so that clones made afresh do not fill the disk.
find "$root/src" -mindepth 1 -maxdepth 1 -type d -mtime +7 -exec rm -rf {} +
rsync --recursive --links --perms --checksum --delete --exclude=/.git --exclude=/build \
    --exclude='/build-*' --exclude='/cartivo_*' ./ "$root/src/$name/"
flock -u 9

# A mount namespace of its own, so that nothing stays mounted when the command ends, however it
# ends; and a PID namespace, so that the tests' process checks see only this root's processes.
# Process numbers then repeat across namespaces, so temporary files named by them (make's, say)
# go to a folder of this run's own.
work=$(mktemp -d /tmp/cartivo-debian-$suite.XXXXXX)
trap 'rm -rf "$sources" "$log" "$work"' EXIT
# Inside a root of this script's own (a Debian root run from another), "/" is no mount point whose
# propagation could change, and its namespace is already private.
propagation=private
mountpoint -q / || propagation=unchanged
status=0
unshare --mount --pid --fork --propagation "$propagation" sh -c '
    root=$1 dir=$2 work=$3
    shift 3
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount --bind /tmp "$root/tmp"
    exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TMPDIR="$work" \
        ${CI:+CI=$CI} ${LANG:+LANG=$LANG} ${CARTIVO_SUMMARY:+CARTIVO_SUMMARY=$CARTIVO_SUMMARY} \
        sh -c "cd \"\$0\" && exec \"\$@\"" "$dir" "$@"
' sh "$root" "/src/$name" "$work" "$@" || status=$?
exit "$status"
