#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes NOTICES.txt and the licence texts it points to into FOLDER, the Windows release's files
# (run by `cmake --install`, packaging/windows/windows.cmake): for each program and DLL there,
# what it is made of and under which licence. The libraries inside each Qt DLL are found from
# the files it was compiled from (QT/release/compiled, kept by tools/windows/qt.sh) and Qt's
# own record of each library it holds (qt_attribution.json); the compiler's runtime DLLs from
# the Debian package that installed them and its copyright file.
#   tools/windows/notices.sh FOLDER QT VERSION LICENSE
set -euo pipefail
folder=$1 qt=$2 version=$3 license=$4
release=$qt/release
qt_version=$(sed -n 's/^Qt \([0-9.]*\) for Windows.*/\1/p' "$release/BUILDING.txt")
source_archive=$(basename "$release"/qt6-base-*-source.tar.xz)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$folder"
rm -rf NOTICES.txt licenses
mkdir -p licenses
mapfile -t binaries < <(find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||' | sort)

# Each library Qt records, one line: its folder or files in the source, then its fields,
# separated by the unit separator (a tab would let empty fields merge).
sep=$'\x1f'
for json in $(cd "$release/attributions" && find . -name qt_attribution.json | sort); do
    jq -r --arg dir "$(dirname "${json#./}")" 'if type == "array" then .[] else . end |
        [ ( if .Files then (.Files | gsub(","; " ") | split(" ") | map(select(. != "")) |
                map($dir + "/" + .) | join(" "))
            elif .Path then $dir + "/" + .Path
            else $dir + "/" end ),
          .Id, .Name, (.Version // ""), (.LicenseId // ""), (.License // ""),
          (.LicenseFile // "" | if . == "" then "" else $dir + "/" + . end),
          (.Copyright // "" | gsub("\n"; " ")) ] | map(gsub("\u001f"; " ")) | join("\u001f")' \
        "$release/attributions/$json"
done >"$work/attributions"

# The files a Qt DLL was compiled from, less those of the Qt DLLs it links (their lists are in
# its own), so that each library is named where it is.
compiled() { # DLL (as in the folder)
    local list
    list=$release/compiled/bin_$(basename "$1").txt
    [[ "$1" == */* ]] && list=$release/compiled/plugins_${1//\//_}.txt
    [ -f "$list" ] || return 1
    cp "$list" "$work/own"
    local other other_list
    for other in "${binaries[@]}"; do
        [ "$other" = "$1" ] && continue
        other_list=$release/compiled/bin_$(basename "$other").txt
        [[ "$other" == */* ]] && other_list=$release/compiled/plugins_${other//\//_}.txt
        [ -f "$other_list" ] || continue
        # Linked: every file of the other is in this one's list.
        if [ -z "$(comm -13 "$list" "$other_list")" ]; then
            comm -23 "$work/own" "$other_list" >"$work/own.new"
            mv "$work/own.new" "$work/own"
        fi
    done
}
# The libraries of the attributions whose files are among those in $work/own.
libraries_in() {
    local where id name rest
    while IFS=$sep read -r where id name rest; do
        for path in $where; do
            if { [[ "$path" == */ ]] && grep -q "^$path" "$work/own"; } ||
                grep -qx "$path" "$work/own" || grep -q "^$path/" "$work/own"; then
                printf '%s\x1f%s\x1f%s\n' "$id" "$name" "$rest"
                break
            fi
        done
    done <"$work/attributions"
}

# The licence text of a Qt library, copied into licenses/Qt/3rdparty; prints its path there.
licence_text() { # SOURCE_PATH
    [ -n "$1" ] && [ -f "$release/attributions/$1" ] || return 0
    local copy
    copy=$(realpath -m --relative-to=/ "/$1")
    copy=${copy#src/}
    copy=licenses/Qt/${copy#3rdparty/}
    mkdir -p "$(dirname "$copy")"
    sed 's/\r*$/\r/' "$release/attributions/$1" >"$copy"
    echo "$copy"
}
# The compiler's runtime DLLs: the Debian package that holds each, for its copyright file.
runtime_package() { # DLL
    local path
    path=$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")")
    dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1
}
runtime_name() { # DLL
    case "$1" in
    libstdc++-*) echo "GNU C++ Library (libstdc++) of GCC $gcc_version" ;;
    libgcc_s_*) echo "GCC runtime library (libgcc) of GCC $gcc_version" ;;
    libwinpthread-*) echo "MinGW-w64 winpthreads (POSIX threads for Windows)" ;;
    *) return 1 ;;
    esac
}
gcc_version=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix-runtime)
gcc_version=${gcc_version%%-*}

cp "$qt"/licenses/*.txt licenses/
mkdir -p licenses/Qt
mv licenses/*.txt licenses/Qt/
sed 's/\r*$/\r/' "$license" >LICENSE.txt

index=$work/index # what each file holds
details=$work/details # each Qt library once
packages=() # the runtime's Debian packages
: >"$details"
for binary in "${binaries[@]}"; do
    echo "${binary//\//\\}"
    if [ "$binary" = Cartivo.exe ]; then
        echo "    Cartivo $version: MIT License (LICENSE.txt)"
    elif compiled "$binary"; then
        echo "    Qt $qt_version: LGPL-3.0-only (licenses\\Qt\\LGPL-3.0-only.txt," \
            "licenses\\Qt\\GPL-3.0-only.txt)"
        while IFS=$sep read -r id name ver spdx licence file copyright; do
            text=$(licence_text "$file")
            echo "    $name${ver:+ $ver}: ${spdx:-$licence}${text:+ (${text//\//\\})}"
            grep -q "^$id$sep" "$details" ||
                printf '%s\x1f%s\x1f%s\x1f%s\x1f%s\x1f%s\x1f%s\n' "$id" "$name" "$ver" \
                    "${spdx:-$licence}" "$licence" "$text" "$copyright" >>"$details"
        done < <(libraries_in)
    elif name=$(runtime_name "$(basename "$binary")"); then
        package=$(runtime_package "$(basename "$binary")")
        [ -n "$package" ] || { echo "notices: no Debian package holds $binary" >&2; exit 1; }
        mkdir -p "licenses/$package"
        sed 's/\r*$/\r/' "/usr/share/doc/$package/copyright" >"licenses/$package/copyright.txt"
        printf '    %s: see licenses\\%s\\copyright.txt\n' "$name" "$package"
        packages+=("$package")
        continue
    else
        echo "notices: $binary is neither Cartivo, Qt nor the compiler's runtime" >&2
        exit 1
    fi
    # The start-up code the compiler puts in every program and DLL.
    echo "    MinGW-w64 runtime start-up code (licenses\\mingw-w64-common\\copyright.txt)"
done >"$index"
mkdir -p licenses/mingw-w64-common
sed 's/\r*$/\r/' /usr/share/doc/mingw-w64-common/copyright \
    >licenses/mingw-w64-common/copyright.txt
mapfile -t packages < <(printf '%s\n' "${packages[@]}" mingw-w64-common | sort -u)

{
    cat <<TEXT
Cartivo $version for Windows: notices and licences
=================================================

Cartivo is free software under the MIT License (section 1). It comes with Qt $qt_version, used
under the GNU Lesser General Public License version 3 (section 2), with the libraries compiled
into Qt's DLLs (section 3), and with the runtime of the GNU compiler and of MinGW-w64
(section 4). The licences' texts are in the folder "licenses".

What each file holds
--------------------

$(cat "$index")

1. Cartivo
----------

$(cat "$license")

2. Qt $qt_version, under the GNU LGPL version 3
----------------------------------------

The DLLs Qt6*.dll and those in the folders "platforms" and "styles" are Qt $qt_version, (C) The
Qt Company Ltd. and other contributors, used under the GNU Lesser General Public License
version 3 (licenses\\Qt\\LGPL-3.0-only.txt, which adds its permissions to the GNU General
Public License version 3, licenses\\Qt\\GPL-3.0-only.txt).

Replacing Qt: Cartivo.exe loads Qt from these DLLs, beside it, at each start. You may replace
them with another build of Qt $qt_version (or of a later Qt 6 that keeps its binary
compatibility) for 64-bit Windows, made with the MinGW-w64 GCC compiler (whose C++ interface
Cartivo.exe uses), changed by you or not: put its Qt6Core.dll, Qt6Gui.dll and Qt6Widgets.dll
here, and its platforms\\qwindows.dll and styles\\qwindowsvistastyle.dll in those folders.

The corresponding source: the source of exactly the Qt in these DLLs, Debian's qt6-base
source with its patches applied, with the command that configured it and the compiler used
(BUILDING.txt in it), is published beside this release, in the same place as its zip and its
installer, as $source_archive.

3. Libraries compiled into Qt's DLLs
------------------------------------

TEXT
    while IFS=$sep read -r id name ver spdx licence text copyright; do
        echo "$name${ver:+ $ver}"
        [ -z "$copyright" ] || echo "$copyright" | fold -s -w 92 | sed 's/ *$//; s/^/    /'
        echo "    Licence: $licence${spdx:+ ($spdx)}"
        [ -z "$text" ] || echo "    Text: ${text//\//\\}"
        echo
    done <"$details"
    cat <<TEXT
4. The runtime of GCC and MinGW-w64
-----------------------------------

libstdc++ and libgcc are part of GCC $gcc_version, under the GNU General Public License version 3
or later with the GCC Runtime Library Exception version 3.1; winpthreads and the start-up code
of MinGW-w64 are under the licences their copyright files give (the MIT License, the BSD
licences, the Zope Public License 2.1, public domain). The texts are in the copyright files of
the Debian packages they come from. Their source is that of these Debian packages, in Debian's
archive:

$(for package in "${packages[@]}"; do
        source=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$package")
        printf '    %s: source package %s, licenses\\%s\\copyright.txt\n' "$package" "$source" \
            "$package"
    done)
TEXT
} | sed 's/\r*$/\r/' >NOTICES.txt
