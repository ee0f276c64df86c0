#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt for 64-bit Windows once, from Debian's own qtbase source (the version this machine's
# Qt has), with Debian's MinGW-w64 and this machine's Qt tools (moc, rcc, uic through
# Qt6HostInfo), and prints the folder it is installed in.
#   tools/windows/qt.sh
# The folder is qt-VERSION-mingw-w64-x86_64 in the cache: $CARTIVO_CACHE, else /var/cache/cartivo
# for root, else ${XDG_CACHE_HOME:-~/.cache}/cartivo. It is reused while Debian's qtbase version,
# the compiler and the options below are the same; deleting it builds Qt afresh. Beside Qt it
# keeps, in release/, what a release of its DLLs needs: the corresponding source (Debian's source
# with its patches applied, and how it was configured) and, for each DLL, the source files
# compiled into it, from which the notices of the libraries it holds are found. The source comes
# through apt-get source with deb-src lines of this machine's own archives in a private list, so
# the system's apt sources stay as they are. CARTIVO_JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ -n "${CARTIVO_CACHE:-}" ]; then
    cache=$CARTIVO_CACHE
elif [ "$(id -u)" -eq 0 ]; then
    cache=/var/cache/cartivo
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/cartivo
fi
mkdir -p "$cache"
cache=$(cd "$cache" && pwd -P)

# The host's Qt gives the tools and fixes the version: the source must be the same release.
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
upstream=${version%%+*}
upstream=${upstream%%-*}
prefix=$cache/qt-$version-mingw-w64-x86_64

# Only what Cartivo and its tests use: no OpenGL (the windows are painted by the raster engine),
# no tablet events (Debian's source lacks the wintab header), no Direct2D platform (Qt 6.4's
# DirectWrite fonts need the direct2d feature itself, so only its plugin's goes), none of the
# modules it never loads.
# The third-party libraries are Qt's own copies, as the cross compiler has none of them.
options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_androiddeployqt=OFF
    -DFEATURE_pkg_config=OFF -DFEATURE_zstd=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
)
toolchain=tools/windows/mingw-w64-x86_64.cmake
recipe=$(
    {
        echo "$version"
        x86_64-w64-mingw32-g++-posix --version | head -n 1
        dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix
        printf '%s\n' "${options[@]}"
        cat "$toolchain"
        echo "release files 2" # what release/ holds: a change builds Qt again to keep it
    } | md5sum | cut -c1-32
)

# Qt's own texts in Portuguese, which Debian builds from the same Qt release
# (qt6-translations-l10n), go where this Qt's QLibraryInfo looks for them.
translations() {
    install -D -m 644 /usr/share/qt6/translations/qtbase_pt_BR.qm \
        "$prefix/translations/qtbase_pt_BR.qm"
}

exec 9>"$cache/qt-mingw-w64.lock"
flock 9
if [ "$(cat "$prefix/cartivo-recipe" 2>/dev/null)" = "$recipe" ]; then
    translations
    echo "$prefix"
    exit 0
fi

echo "Building Qt $upstream for Windows into $prefix (once; about 45 CPU-minutes)" >&2
# A build cut short goes on where it stopped, while the recipe is the same.
work=$cache/qt-$version-mingw-w64-x86_64.work
if [ "$(cat "$work/recipe" 2>/dev/null)" != "$recipe" ]; then
    rm -rf "$work" "$prefix"
    mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$work/apt/cache" "$prefix"
    # deb-src lines for the archives this machine's apt already uses.
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' | sort -u |
        while read -r uri release; do
            echo "deb-src $uri $release main"
        done >"$work/apt/sources.list"
    apt_options=(-o Dir::Etc::SourceList="$work/apt/sources.list"
        -o Dir::Etc::SourceParts="$work/apt/parts" -o Dir::State::Lists="$work/apt/lists"
        -o Dir::Cache="$work/apt/cache" -o Debug::NoLocking=1)
    # As root apt hands downloads to its own user, who cannot write in a private folder.
    [ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)
    apt-get "${apt_options[@]}" update -qq
    (cd "$work" && apt-get "${apt_options[@]}" source -qq --download-only "qt6-base=$version")
    # Debian's patches are applied; its warnings about them are kept in the log.
    dpkg-source --no-check -x "$work"/qt6-base_*.dsc "$work/src" >"$work/source.log" 2>&1 || {
        cat "$work/source.log" >&2
        exit 1
    }
    echo "$recipe" >"$work/recipe"
fi

# The host's Qt: its tools in /usr, its CMake packages where Debian keeps them.
host_cmake=$(dpkg -L qt6-base-dev | sed -n 's|/Qt6HostInfo/Qt6HostInfoConfig.cmake$||p' | head -n 1)
# The toolchain file is kept beside Qt, where Qt's own toolchain file points to it.
cp "$toolchain" "$prefix/mingw-w64-x86_64.cmake"
cmake -G Ninja -S "$work/src" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
    "${options[@]}" >"$work/configure.log" 2>&1 || {
    tail -n 40 "$work/configure.log" >&2
    exit 1
}
cmake --build "$work/build" --parallel "${CARTIVO_JOBS:-$(nproc)}" >"$work/build.log" 2>&1 || {
    grep -B 5 -A 20 -m 3 'FAILED\|error:' "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >/dev/null
# The licences of Qt and of the libraries it holds, which go with every copy of its DLLs.
rm -rf "$prefix/licenses" "$prefix/release"
cp -r "$work/src/LICENSES" "$prefix/licenses"
release=$prefix/release
mkdir -p "$release/compiled"
# Every file each DLL is made of, sources and the files they include, as Ninja knows them (its
# graph and the compiler's dependency lists), relative to the source.
(
    cd "$work/build"
    find bin plugins -name '*.dll' | while read -r dll; do
        objects=$(ninja -t inputs "$dll" | grep '\.obj$' || true)
        {
            ninja -t inputs "$dll"
            # shellcheck disable=SC2086 # one argument per object
            [ -z "$objects" ] || ninja -t deps $objects | sed -n 's/^    //p'
        } | sed -n "s|^$work/src/||p; s|^\.\./src/||p" | sort -u \
            >"$release/compiled/${dll//\//_}.txt"
    done
)
# What Qt's source says of each library it holds: name, version, copyright, licence, and the
# licence texts it names. Qt's files break lines inside their strings, which JSON does not
# allow: those breaks are written as \n.
(
    cd "$work/src"
    find . -name qt_attribution.json | sed 's|^\./||' | sort | while read -r json; do
        mkdir -p "$release/attributions/$(dirname "$json")"
        awk '{
            out = ""
            for (i = 1; i <= length($0); i++) {
                c = substr($0, i, 1)
                if (quoted && c == "\\") { out = out c substr($0, i + 1, 1); i++; continue }
                if (c == "\"") quoted = !quoted
                out = out c
            }
            printf "%s%s", out, quoted ? "\\n" : "\n"
        }' "$json" >"$release/attributions/$json"
        jq -r 'if type == "array" then .[] else . end | .LicenseFile // empty' \
            "$release/attributions/$json" | tr ' ' '\n' | sed '/^$/d' | while read -r text; do
            text=$(realpath -m --relative-to=. "$(dirname "$json")/$text")
            [ ! -f "$text" ] || echo "$text"
        done
    done | sort -u | tar -cf - -T - | tar -xf - -C "$release/attributions"
)
# The corresponding source: the tree as built, and the command that configured it.
{
    echo "Qt $upstream for Windows (x86_64), as built for Cartivo"
    echo
    echo "Source: Debian's qt6-base $version, unpacked with its patches applied"
    echo "(dpkg-source -x qt6-base_$version.dsc), in the folder qt6-base-$version."
    echo "Compiler: $(x86_64-w64-mingw32-g++-posix --version | head -n 1)"
    echo "(Debian's g++-mingw-w64-x86-64-posix $(dpkg-query -W -f='${Version}' \
        g++-mingw-w64-x86-64-posix)); the host tools moc, rcc and uic are those of Debian's"
    echo "qt6-base-dev $version."
    echo
    echo "Configured and built with CMake and Ninja:"
    echo
    echo "  cmake -G Ninja -S qt6-base-$version -B build \\"
    echo "    -DCMAKE_TOOLCHAIN_FILE=mingw-w64-x86_64.cmake -DCMAKE_INSTALL_PREFIX=PREFIX \\"
    echo "    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=$host_cmake \\"
    echo "    ${options[*]}"
    echo
    echo "  cmake --build build && cmake --install build"
    echo
    echo "mingw-w64-x86_64.cmake, the toolchain file:"
    echo
    sed 's/^/  /' "$toolchain"
    echo
    echo "What configure found (config.summary):"
    echo
    sed 's/^/  /' "$work/build/config.summary"
} >"$release/BUILDING.txt"
tar -cf - --transform "s|^src|qt6-base-$version|" --sort=name --owner=0 --group=0 --mtime=@0 \
    -C "$work" src -C "$release" BUILDING.txt |
    xz -T0 -6 >"$release/qt6-base-$version-source.tar.xz"
translations
echo "$recipe" >"$prefix/cartivo-recipe"
rm -rf "$work"
echo "$prefix"
