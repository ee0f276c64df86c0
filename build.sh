#!/usr/bin/env bash
# Sets up a Debian or Ubuntu machine for Cartivo, builds it, then starts it or runs its tests.
#   ./build.sh run     install what is missing, build, start the program
#   ./build.sh test    install what is missing (test tools too), build, run every test, then
#                      build and run them again with the sanitizers
#   ./build.sh package install what is missing, build with Debian's hardening flags and make
#                      the Debian package cartivo_VERSION_ARCH.deb here
#   ./build.sh soak [COUNT]
#                      install what is missing, build, then run the soak on new seeds: COUNT
#                      random gestures (100000 if not given) and COUNT / 20 with failing loads
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
run | test | package) ;;
soak)
    count=${2:-100000}
    [[ "$count" =~ ^[1-9][0-9]*$ ]] || {
        echo "usage: $0 soak [COUNT]" >&2
        exit 2
    }
    ;;
*)
    echo "usage: $0 run|test|package|soak [COUNT]" >&2
    exit 2
    ;;
esac

packages=(cmake make g++ qt6-base-dev libxcb1-dev qt6-translations-l10n fonts-liberation)
[ "$mode" != run ] && packages+=(dpkg-dev file)
[ "$mode" = test ] && packages+=(xvfb xauth xclip x11-utils lintian desktop-file-utils appstream
    weston qt6-wayland wl-clipboard xdotool openbox)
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
        cmake -S . -B build-package -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
        -DCARTIVO_WERROR="$werror" >/dev/null
    cmake --build build-package --parallel "$(nproc)"
    cpack --config build-package/CPackConfig.cmake -B build-package/package
    cp build-package/package/cartivo_*.deb .
    ls cartivo_*.deb
    exit 0
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARTIVO_WERROR="$werror" >/dev/null
cmake --build build --parallel "$(nproc)"

if [ "$mode" = run ]; then
    exec build/ui/cartivo
fi
if [ "$mode" = soak ]; then
    # Each soak prints its seed, and how to replay it if it fails.
    export QT_QPA_PLATFORM=offscreen
    CARTIVO_SOAK_COUNT=$count build/tests/tst_soak randomGestures
    exec env CARTIVO_SOAK_FAILING_COUNT=$((count / 20 > 0 ? count / 20 : 1)) \
        build/tests/tst_soak failingLoadsShowErroAndGoOn
fi
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
tools/valgrind.sh

# The same program and tests again under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of their own.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARTIVO_WERROR="$werror" \
    -DCARTIVO_SANITIZE=ON >/dev/null
cmake --build build-sanitize --parallel "$(nproc)"
exec ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"
