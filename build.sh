#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a Debian or Ubuntu machine for Cartivo, builds it, then starts it or runs its tests.
#   ./build.sh run     install what the program needs, build the program alone, start it
#   ./build.sh test    install what is missing (test tools too), build, run every test on this
#                      system (ctest, valgrind, then again with the sanitizers), then the same in
#                      a root of the other supported Debian (needs root): Debian 13 on Debian
#                      12, Debian 12 on Debian 13; one summary at the end
#   ./build.sh test system
#                      only the stages on this system
#   ./build.sh test bookworm|trixie|unstable
#                      only the stages inside a Debian root of that release (tools/in_debian.sh)
#   ./build.sh package install what is missing, build with Debian's hardening flags and make
#                      the Debian package cartivo_VERSION_ARCH.deb here
#   ./build.sh soak [COUNT]
#                      install what is missing, build, then run the soak on new seeds: COUNT
#                      random gestures (100000 if not given) and COUNT / 20 with failing loads
#   ./build.sh windows install what is missing, build Qt for Windows once into a cache, cross-build
#                      Cartivo, run its tests under Wine, make the zip and the installer here and
#                      try both under Wine (tools/windows/build.sh)
set -euo pipefail
cd "$(dirname "$0")"
. tools/utf8_locale.sh

usage() {
    echo "usage: $0 run | test [system|bookworm|trixie|unstable] | package | soak [COUNT] |" \
        "windows" >&2
    exit 2
}
mode=${1:-}
where=
case "$mode" in
run | package) ;;
test)
    where=${2:-}
    case "$where" in
    "" | system | bookworm | trixie | unstable) ;;
    *) usage ;;
    esac
    ;;
soak)
    count=${2:-100000}
    [[ "$count" =~ ^[1-9][0-9]*$ ]] || usage
    ;;
windows) exec tools/windows/build.sh ;;
*) usage ;;
esac

# Another Debian release: the same stages inside its root, nothing on this system but the root.
if [ "$mode" = test ] && [ -n "$where" ] && [ "$where" != system ]; then
    exec tools/in_debian.sh "$where" ./build.sh test system
fi

packages=(cmake make g++ qt6-base-dev libxcb1-dev qt6-translations-l10n fonts-liberation)
[ "$mode" != run ] && packages+=(dpkg-dev file)
[ "$mode" = test ] && packages+=(xvfb xauth xclip x11-utils lintian desktop-file-utils appstream
    weston qt6-wayland wl-clipboard wayland-utils xdotool openbox)
# Clipboard managers of desktops, for the copy after closing: one that answers the request to
# save the clipboard (xfsettingsd) and one that does not (xfce4-clipman).
[ "$mode" = test ] && packages+=(xfce4-settings xfce4-clipman)
# The window managers the program is tested under besides openbox (tests/x11/tst_window_managers).
[ "$mode" = test ] && packages+=(xfwm4 fluxbox icewm metacity)
# Screen readers: the AT-SPI bus in a private D-Bus session, Orca, and what the Orca test needs.
[ "$mode" = test ] && packages+=(at-spi2-core dbus-daemon orca procps)
[ "$mode" = test ] && packages+=(valgrind)

tools/install_packages.sh "${packages[@]}"

# CI treats warnings as errors; at a desk they stay warnings.
werror=OFF
[ "${CI:-}" = true ] && werror=ON

if [ "$mode" = package ]; then
    # Built as Debian builds its own packages: its compiler and linker flags, no test build.
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
        cmake --preset package -DCARTIVO_WERROR="$werror" >/dev/null
    cmake --build build-package --parallel "$(nproc)"
    cpack --config build-package/CPackConfig.cmake -B build-package/package
    cp build-package/package/cartivo_*.deb .
    ls cartivo_*.deb
    exit 0
fi

# The folders and options of CMakePresets.json: default in build, sanitize in build-sanitize.
configure() { # PRESET
    cmake --preset "$1" -DCARTIVO_WERROR="$werror" >/dev/null
}

if [ "$mode" = run ]; then
    configure default
    cmake --build build --target cartivo --parallel "$(nproc)"
    exec build/ui/cartivo
fi
if [ "$mode" = soak ]; then
    configure default
    cmake --build build --parallel "$(nproc)"
    # Each soak prints its seed, and how to replay it if it fails.
    export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
    CARTIVO_SOAK_COUNT=$count build/tests/tst_soak randomGestures
    exec env CARTIVO_SOAK_FAILING_COUNT=$((count / 20 > 0 ? count / 20 : 1)) \
        build/tests/tst_soak failingLoadsShowErroAndGoOn
fi

# The tests: every stage runs even when one before it failed; each adds a line to the summary.
summary=()
failed=0
note() { # passed|FAILED|skipped TEXT
    summary+=("$(printf '%-8s %s' "$1" "$2")")
    [ "$1" = FAILED ] && failed=1
    return 0
}
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

# "NAME: 26 of 26 passed" or "NAME: 3 of 26 failed", from ctest's JUnit file.
ctest_stage() { # NAME BUILD_FOLDER
    local name=$1 folder=$2 status=0 line
    rm -f "$log/junit.xml"
    ctest --test-dir "$folder" --output-on-failure --parallel "$(nproc)" \
        --output-junit "$log/junit.xml" || status=$?
    if line=$(tools/ctest_summary.sh "$name" "$log/junit.xml" "$status"); then
        note passed "$line"
    else
        note FAILED "$line"
    fi
}

system="$(. /etc/os-release && echo "$NAME $(cat /etc/debian_version 2>/dev/null)")"
system="$system, Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?')"
if configure default && cmake --build build --parallel "$(nproc)"; then
    ctest_stage "tests on $system" build
    if tools/valgrind.sh; then
        note passed "valgrind: memcheck found no error"
    else
        note FAILED "valgrind: memcheck found errors, or did not run (above)"
    fi
else
    note FAILED "build on $system"
fi

# The same program and tests again under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of their own.
if configure sanitize &&
    cmake --build build-sanitize --parallel "$(nproc)"; then
    ctest_stage "sanitizers" build-sanitize
else
    note FAILED "sanitizers: the build failed"
fi

# The other supported Debian (Debian 13 and Qt 6.8 on Debian 12, Debian 12 and Qt 6.4 on 13): the
# same stages in a root of its own; its summary becomes one line here.
if [ -z "$where" ]; then
    host=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    other=trixie release="Debian 13"
    [ "$host" = trixie ] && other=bookworm release="Debian 12"
    inner=$(mktemp /tmp/cartivo-summary.XXXXXX) # /tmp: the folder the root shares with this system
    status=0
    CARTIVO_SUMMARY=$inner tools/in_debian.sh "$other" ./build.sh test system 2>&1 |
        tee "$log/other" || status=$?
    lines=$(sed 's/^passed *//; s/  */ /g' "$inner" 2>/dev/null | paste -sd ';' | sed 's/;/; /g' ||
        true)
    rm -f "$inner"
    if [ "$status" -eq 77 ]; then
        note skipped "$release: $(sed -n "s/^skipped Debian $other: //p" "$log/other")"
    elif [ "$status" -eq 0 ] && [ -n "$lines" ]; then
        note passed "$release: $lines"
    else
        note FAILED "$release: ${lines:-did not finish (exit $status, above)}"
    fi
fi

# A run inside a root hands its lines to the run outside, which prints the one summary.
if [ -n "${CARTIVO_SUMMARY:-}" ]; then
    printf '%s\n' "${summary[@]}" >"$CARTIVO_SUMMARY"
else
    echo
    echo "Summary:"
    printf '  %s\n' "${summary[@]}"
fi
exit "$failed"
