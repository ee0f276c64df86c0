#!/usr/bin/env bash
# Cartivo for Windows, made on this Debian machine (./build.sh windows): installs what it needs,
# builds Qt for Windows once (tools/windows/qt.sh, which says where it keeps it), cross-builds
# Cartivo with MinGW-w64 (the catalogue compiler built for this machine and run here), runs the
# tests under Wine, makes Cartivo-VERSION-windows-x86_64.zip and Cartivo-VERSION-setup.exe here,
# installs and uninstalls the installer under Wine and tries Cartivo.exe from outside. Each trial
# runs even when one before it failed; one summary at the end.
# Folders: build-windows/host (the catalogue compiler), build-windows/cross (the program, its
# tests and the Wine prefix they run in), build-windows/files (what the zip and installer hold).
set -euo pipefail
cd "$(dirname "$0")/../.."

started=$(date +%s)
step() {
    echo "=== $* ($(($(date +%s) - started)) s)"
}

step "Debian packages"
packages=(cmake ninja-build g++ qt6-base-dev libxcb1-dev qt6-translations-l10n dpkg-dev xz-utils
    g++-mingw-w64-x86-64-posix wine wine64 nsis icoutils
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
host_compiler=build-windows/host/tools/catalogue_compiler/catalogue_compiler
cmake -S . -B build-windows/cross -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DCARTIVO_WERROR="$werror" \
    -DCARTIVO_HOST_CATALOGUE_COMPILER="$PWD/$host_compiler" \
    >/dev/null
cmake --build build-windows/cross --parallel "$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/cross/CMakeCache.txt)

# What the zip and the installer hold: the program, the DLLs it loads (Qt's and the compiler's
# runtime, found from the imports of each file; the others are Windows' own), the platform and
# style plugins, Qt's texts in Portuguese, stripped, and the licences.
step "The files shipped"
files=build-windows/files/Cartivo
rm -rf build-windows/files
mkdir -p "$files/platforms" "$files/styles" "$files/translations" "$files/licenses"
cp build-windows/cross/Cartivo.exe "$files/"
cp "$qt/plugins/platforms/qwindows.dll" "$files/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$files/styles/"
cp "$qt/translations/qtbase_pt_BR.qm" "$files/translations/"
search=("$qt/bin")
for dll in libstdc++-6.dll libwinpthread-1.dll; do
    search+=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")")")
done
queue=("$files/Cartivo.exe" "$files"/platforms/*.dll "$files"/styles/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        [ -e "$files/$dll" ] && continue
        for folder in "${search[@]}"; do
            if [ -e "$folder/$dll" ]; then
                cp "$folder/$dll" "$files/"
                queue+=("$files/$dll")
                break
            fi
        done
    done
done
x86_64-w64-mingw32-strip --strip-unneeded "$files"/*.exe "$files"/*.dll "$files"/*/*.dll
sed 's/$/\r/' LICENSE >"$files/LICENSE.txt"
cp -r "$qt/licenses" "$files/licenses/Qt"
mkdir -p "$files/licenses/MinGW-w64" "$files/licenses/GCC"
cp /usr/share/doc/mingw-w64-common/copyright "$files/licenses/MinGW-w64/copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$files/licenses/GCC/copyright.txt"

step "The zip"
zip=Cartivo-$version-windows-x86_64.zip
rm -f "$zip"
(cd build-windows/files && cmake -E tar cf "$OLDPWD/$zip" --format=zip Cartivo)

step "The installer"
setup=Cartivo-$version-setup.exe
makensis -V2 -DVERSION="$version" -DFILES="$PWD/$files" \
    -DICON="$PWD/build-windows/cross/packaging/cartivo.ico" \
    -DOUTFILE="$PWD/$setup" packaging/windows/cartivo.nsi
ls -l "$zip" "$setup"

# The trials: every one runs even when one before it failed; each adds a line to the summary.
summary=()
failed=0
note() { # passed|FAILED TEXT
    summary+=("$(printf '%-8s %s' "$1" "$2")")
    [ "$1" = FAILED ] && failed=1
    return 0
}

step "The tests under Wine"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
tests/x11/with_xvfb.sh ctest --test-dir build-windows/cross --output-on-failure --parallel "$jobs" \
    2>&1 | tee "$log" || status=$?
counts=$(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1 \2/p' "$log" |
    tail -n 1)
if [ -z "$counts" ]; then
    note FAILED "tests under Wine: ctest gave no count"
elif [ "$status" -ne 0 ] || [ "${counts% *}" -ne 0 ]; then
    note FAILED "tests under Wine: ${counts% *} of ${counts#* } failed"
else
    note passed "tests under Wine: ${counts#* } of ${counts#* } passed"
fi

step "The installer under Wine"
if tests/x11/with_xvfb.sh tests/windows/installer.sh "$setup"; then
    note passed "installer: installed silently, started, uninstalled, nothing left"
else
    note FAILED "installer (above)"
fi

step "Cartivo.exe from outside under Wine"
if tests/x11/with_xvfb.sh tests/windows/outside.sh "$files"; then
    note passed "Cartivo.exe under Wine with openbox: every check passed"
else
    note FAILED "Cartivo.exe under Wine (above)"
fi

step "Done"
echo "Summary:"
printf '  %s\n' "${summary[@]}"
printf '  %-8s %s\n' made "$(du -h "$zip" | cut -f1) $zip, $(du -h "$setup" | cut -f1) $setup"
exit "$failed"
