#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the release holds, checked without running it: Cartivo.exe carries its application
# manifest (Windows 10 and 11, per-monitor DPI awareness version 2, common controls 6, run as
# the user); the zip holds NOTICES.txt (the installer's trial finds it installed), which names
# every program and DLL shipped with the libraries in each (the Qt ones found from the build,
# so a library that went missing from that search shows here); and the corresponding source of
# Qt lies beside them.
#   tests/windows/release.sh ZIP QT_SOURCE WORK
set -euo pipefail
export LC_ALL=C.UTF-8
zip=$(realpath "$1") qt_source=$(realpath "$2")
work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "release: $*" >&2
    exit 1
}

(cd "$work" && cmake -E tar xf "$zip")
files=$work/Cartivo
[ -f "$files/Cartivo.exe" ] || fail "the zip holds no Cartivo\\Cartivo.exe"

wrestool -x --raw --type=24 "$files/Cartivo.exe" >"$work/manifest.xml" 2>/dev/null
[ -s "$work/manifest.xml" ] || fail "Cartivo.exe carries no manifest"
for part in '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
    '>PerMonitorV2</dpiAwareness>' '>true/pm</dpiAware>' \
    'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>'; do
    grep -qF "$part" "$work/manifest.xml" || fail "the manifest lacks $part"
done
echo "release: Cartivo.exe's manifest: Windows 10 and 11, PerMonitorV2, common controls 6," \
    "asInvoker"

notices=$files/NOTICES.txt
[ -f "$notices" ] || fail "the zip holds no NOTICES.txt"
tr -d '\r' <"$notices" >"$work/notices"
# Each program and DLL has its entry, with the licence of each library it holds under it.
while read -r binary; do
    name=${binary//\//\\}
    grep -qxF "$name" "$work/notices" || fail "NOTICES.txt has no entry for $name"
    lines=$(sed -n "/^${name//\\/\\\\}\$/,/^[^ ]/p" "$work/notices" | grep -c '^    ' || true)
    [ "$lines" -ge 1 ] || fail "NOTICES.txt names no library in $name"
done < <(cd "$files" && find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||' | sort)
# The libraries each DLL holds, as their makers name them.
for library in "Cartivo" "Qt 6" "Freetype" "HarfBuzz" "LibPNG" "zlib" "PCRE2" "libstdc++" \
    "libgcc" "winpthreads" "MinGW-w64 runtime start-up code"; do
    grep -q "^    .*$library" "$work/notices" || fail "NOTICES.txt does not name $library"
done
# Every licence text it points to is there.
grep -o 'licenses\\[^ ,)]*' "$work/notices" | sort -u | while read -r text; do
    [ -f "$files/${text//\\//}" ] || fail "NOTICES.txt points to $text, which is not there"
done
for part in 'LGPL-3.0-only' 'Replacing Qt:' "$(basename "$qt_source")"; do
    grep -qF "$part" "$work/notices" ||
        fail "NOTICES.txt does not say how Qt is replaced and where its source is: no $part"
done
echo "release: NOTICES.txt, in the zip, names the libraries of each of its" \
    "$(cd "$files" && find . -name '*.exe' -o -name '*.dll' | wc -l) programs and DLLs"

# The source of the Qt built: Debian's patches applied, and how it was configured.
tar -tJf "$qt_source" >"$work/source"
grep -qx 'BUILDING.txt' "$work/source" || fail "the Qt source has no BUILDING.txt"
grep -q '^qt6-base-[^/]*/debian/patches/series$' "$work/source" ||
    fail "the Qt source is not Debian's"
grep -q '^qt6-base-[^/]*/\.pc/applied-patches$' "$work/source" ||
    fail "the Qt source does not have Debian's patches applied"
echo "release: $(basename "$qt_source"): Debian's source with its patches applied, and BUILDING.txt"
