#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cartivo for Windows, made on this Debian machine (./build.sh windows): installs what it needs,
# builds Qt for Windows once (tools/windows/qt.sh, which says where it keeps it), cross-builds
# Cartivo with MinGW-w64 (the catalogue compiler built for this machine and run here), runs the
# tests under Wine, makes Cartivo-VERSION-windows-x86_64.zip, Cartivo-VERSION-setup.exe and the
# source of the Qt they hold here (signed when CARTIVO_SIGN_PFX names a certificate,
# tools/windows/sign.sh), tries the installer under Wine in each case where a user's files or
# a running Cartivo are at stake, checks the release's manifest, notices and signatures, and
# tries Cartivo.exe from outside. Each trial runs even when one before it failed; one summary at
# the end.
# Folders: build-windows/host (the catalogue compiler), build-windows/cross (the program, its
# tests and the Wine prefix they run in), build-windows/files (what the zip and installer hold),
# build-windows/trials (the trials' Wine prefixes).
set -euo pipefail
cd "$(dirname "$0")/../.."

started=$(date +%s)
step() {
    echo "=== $* ($(($(date +%s) - started)) s)"
}

step "Debian packages"
packages=(cmake ninja-build g++ qt6-base-dev libxcb1-dev qt6-translations-l10n dpkg-dev xz-utils
    g++-mingw-w64-x86-64-posix wine wine64 nsis icoutils jq osslsigncode openssl
    xvfb xauth openbox xdotool xclip x11-utils fonts-liberation)
tools/install_packages.sh "${packages[@]}"

werror=OFF
[ "${CI:-}" = true ] && werror=ON
jobs=${CARTIVO_JOBS:-$(nproc)}

step "Qt for Windows"
qt=$(CARTIVO_JOBS=$jobs tools/windows/qt.sh)

step "The catalogue compiler for this machine"
cmake -S . -B build-windows/host -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCARTIVO_WERROR="$werror" >/dev/null
cmake --build build-windows/host --target catalogue_compiler --parallel "$jobs"

step "Cartivo for Windows"
# The windows preset (CMakePresets.json) takes Qt's folder and the catalogue compiler from these.
export CARTIVO_WINDOWS_QT=$qt
export CARTIVO_HOST_CATALOGUE_COMPILER=$PWD/build-windows/host/tools/catalogue_compiler/catalogue_compiler
cmake --preset windows -DCARTIVO_WERROR="$werror" >/dev/null
cmake --build build-windows/cross --parallel "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/cross/CMakeCache.txt)

# What the zip and the installer hold (packaging/windows/windows.cmake): the program, the DLLs
# it loads, Qt's plugins and texts, the notices and licences, installed and stripped.
step "The files shipped"
files=build-windows/files/Cartivo
rm -rf build-windows/files
cmake --install build-windows/cross --prefix build-windows/files --strip >/dev/null
if [ -n "${CARTIVO_SIGN_PFX:-}" ]; then
    tools/windows/sign.sh "$files/Cartivo.exe"
    sign=(-DSIGN="$PWD/tools/windows/sign.sh")
    echo "Signed with $CARTIVO_SIGN_PFX: Cartivo.exe, the uninstaller and the installer"
else
    sign=()
    echo "Unsigned release: CARTIVO_SIGN_PFX names no certificate (tools/windows/sign.sh)"
fi

step "The zip"
zip=Cartivo-$version-windows-x86_64.zip
rm -rf build-windows/package
cpack --config build-windows/cross/CPackConfig.cmake -B build-windows/package >/dev/null
cp "build-windows/package/$zip" .
# The source of the Qt in the DLLs, which their licence has published beside them.
qt_source=$(basename "$qt"/release/qt6-base-*-source.tar.xz)
cp "$qt/release/$qt_source" .

# The installer's list of what it installs: each file, then each folder deepest first.
step "The installer"
setup=Cartivo-$version-setup.exe
list=build-windows/installer/Cartivo-arquivos.txt
mkdir -p build-windows/installer
(
    cd "$files"
    {
        find . -type f | sed 's|^\./||' | sort
        echo Desinstalar.exe
        find . -mindepth 1 -type d | sed 's|^\./||; s|$|/|' | sort -r
    } | sed 's|/|\\|g; s/$/\r/'
) >"$list"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DFILES="$PWD/$files" \
    -DLIST="$(basename "$list")" -DLIST_FILE="$PWD/$list" \
    -DSIZE_KB="$(du -sk "$files" | cut -f1)" \
    -DICON="$PWD/build-windows/cross/packaging/cartivo.ico" \
    -DOUTFILE="$PWD/$setup" "${sign[@]}" packaging/windows/cartivo.nsi
ls -l "$zip" "$setup" "$qt_source"

# The trials: every one runs even when one before it failed; each adds a line to the summary.
summary=()
failed=0
note() { # passed|FAILED TEXT
    summary+=("$(printf '%-8s %s' "$1" "${*:2}")")
    [ "$1" = FAILED ] && failed=1
    return 0
}

step "The tests under Wine"
junit=$(mktemp -d)
trap 'rm -rf "$junit"' EXIT
status=0
tests/x11/with_xvfb.sh ctest --test-dir build-windows/cross --output-on-failure --parallel "$jobs" \
    --output-junit "$junit/junit.xml" || status=$?
if line=$(tools/ctest_summary.sh "tests under Wine" "$junit/junit.xml" "$status"); then
    note passed "$line"
else
    note FAILED "$line"
fi

trials=build-windows/trials
step "The installer under Wine"
if tests/x11/with_xvfb.sh tests/windows/installer.sh "$setup" "$trials/installer"; then
    note passed "installer: a user's files kept in each case, a running Cartivo left alone," \
        "the recorded folder reused, nothing left"
else
    note FAILED "installer (above)"
fi

step "What the release holds"
if tests/windows/release.sh "$zip" "$qt_source" "$trials/release"; then
    note passed "release: manifest, notices of every DLL's libraries, Qt's source"
else
    note FAILED "release (above)"
fi

step "Signing"
if tests/windows/signing.sh "$files" "$list" build-windows/cross/packaging/cartivo.ico \
    "$version" "$trials/signing"; then
    note passed "signing: program, installer and uninstaller signed with a trial certificate"
else
    note FAILED "signing (above)"
fi

step "Cartivo.exe from outside under Wine"
if tests/x11/with_xvfb.sh tests/windows/outside.sh "$files" "$trials/outside"; then
    note passed "Cartivo.exe under Wine with openbox: every check passed"
else
    note FAILED "Cartivo.exe under Wine (above)"
fi

step "Done"
echo "Summary:"
printf '  %s\n' "${summary[@]}"
sizes="$(du -h "$zip" | cut -f1) $zip, $(du -h "$setup" | cut -f1) $setup,"
sizes+=" $(du -h "$qt_source" | cut -f1) $qt_source"
printf '  %-8s %s\n' made "$sizes"
exit "$failed"
