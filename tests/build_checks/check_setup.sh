#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The set-up's messages to someone who cannot install: tools/install_packages.sh, for a user whose
# sudo refuses, with a terminal and without, and for a user with no sudo at all, says in one line
# what to install and the command build.sh itself would run, and never says it is installing.
# Then the build's locale: with no LANG, the tools build.sh runs see a UTF-8 locale, so Qt's own
# tools print no warning about it.
#   check_setup.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# A user of id 1000 on a machine where the two packages are missing and apt-get must not run;
# sudo refuses as it does for a user outside the sudoers file.
bin=$work/bin
mkdir -p "$bin"
for tool in bash sh env cat grep sed seq sleep rm mktemp tail head setsid script; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000 || echo "uid=1000"\n' >"$bin/id"
printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
printf '#!/bin/sh\necho ran >>"%s/apt-get-ran"; exit 0\n' "$work" >"$bin/apt-get"
printf '#!/bin/sh\n[ "$1" = -n ] && exit 1\necho "user is not in the sudoers file." >&2\nexit 1\n' \
    >"$work/sudo"
chmod +x "$bin"/* "$work/sudo"

# expect WHAT WANTED [terminal]: installing, without or with a terminal, ends with the line WANTED
# (sudo's own reason may come before it) and never says it installs.
expect() {
    local what=$1 wanted=$2 status
    rm -f "$work/apt-get-ran"
    if [ "${3:-}" = terminal ]; then
        # script(1) gives the run a terminal of its own; its typescript goes nowhere.
        env -i PATH="$bin" script -qec \
            "$source_dir/tools/install_packages.sh first-pkg second-pkg" /dev/null >"$work/out" 2>&1 </dev/null
    else
        env -i PATH="$bin" setsid "$source_dir/tools/install_packages.sh" first-pkg second-pkg \
            >"$work/out" 2>&1 </dev/null
    fi
    status=$?
    tr -d '\r' <"$work/out" >"$work/said"
    if [ "$status" -ne 1 ] || [ "$(tail -n 1 "$work/said")" != "$wanted" ] ||
        grep -q Installing "$work/said" || [ -e "$work/apt-get-ran" ]; then
        echo "FAIL $what: exit $status, apt-get $([ -e "$work/apt-get-ran" ] || echo "not ")run;" \
            "said:"
        cat "$work/said"
        echo "wanted: $wanted"
        failed=1
    else
        echo "$what: $(tr '\n' ' ' <"$work/said")"
    fi
}
packages="first-pkg second-pkg"
needs="Cartivo needs these Debian packages: $packages; install them"
command="apt-get install --no-install-recommends $packages"
expect "no sudo, no terminal" "$needs as root: $command"
expect "no sudo, a terminal" "$needs as root: $command" terminal
ln -s "$work/sudo" "$bin/sudo"
wanted="$needs with: sudo $command"
expect "sudo refuses, no terminal" "$wanted"
expect "sudo refuses, a terminal" "$wanted" terminal

# The build's locale with nothing set: UTF-8, and Qt's tools quiet about it.
said=$(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin bash -c '
    . "$1/tools/utf8_locale.sh"
    locale charmap
    qtpaths6 --qt-version' sh "$source_dir" 2>&1)
if [ "$(head -n 1 <<<"$said")" != UTF-8 ] || grep -q -i locale <<<"$said"; then
    echo "FAIL: with no LANG the build's locale is not UTF-8, or Qt warns about it:"
    echo "$said"
    failed=1
else
    echo "with no LANG: $(head -n 1 <<<"$said"), Qt $(tail -n 1 <<<"$said") quiet"
fi
exit "$failed"
