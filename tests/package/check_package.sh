#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a finished build, checks its metadata with Debian's own tools,
# unpacks it, checks that every file is where the desktop looks for it, and starts the unpacked
# program on a private X server until its window maps.
#   check_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" ||
    { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/out/cartivo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one cartivo_*.deb, got ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# No error and no warning; infos and overridden tags are shown but pass.
lintian_status=0
# lintian keeps its scratch files (mldbm-elf-ldd*) in TMPDIR; here they go with the rest.
TMPDIR=$scratch lintian --fail-on error,warning --display-info --show-overrides "$deb" >"$scratch/lintian.log" 2>&1 ||
    lintian_status=$?
grep -v 'running with root privileges' "$scratch/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports an error or a warning"

field() { dpkg-deb --field "$deb" "$1"; }
depends=$(field Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libc6 qt6-translations-l10n fonts-liberation; do
    [[ ", $depends" == *", $needed"* ]] || fail "Depends lacks $needed: $depends"
done
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is '$(field Recommends)'"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
id=org.cartivo.Cartivo
expected=(
    usr/bin/cartivo
    usr/share/applications/$id.desktop
    usr/share/doc/cartivo/changelog.gz
    usr/share/doc/cartivo/copyright
    usr/share/man/man1/cartivo.1.gz
    usr/share/man/pt_BR/man1/cartivo.1.gz
    usr/share/metainfo/$id.metainfo.xml
)
for size in 16 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "files differ from the standard places:
$(diff <(echo "$wanted") <(echo "$actual") || true)"

for size in 16 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    file -b "$icon" | grep -q "PNG image data, $size x $size," ||
        fail "icon in ${size}x${size} is $(file -b "$icon")"
done
# Both manual pages say what the command line reads, as the program's own help does.
for page in man1 pt_BR/man1; do
    for option in -platform -display --help --version; do
        zcat "$root/usr/share/man/$page/cartivo.1.gz" | sed 's/\\-/-/g' | grep -q -- "$option" ||
            fail "the manual page in $page does not name $option"
    done
done
desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry does not name the icon $id"
grep -qx "Exec=cartivo" "$desktop" || fail "desktop entry does not start cartivo"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli validate"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$root/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo does not launch $id.desktop"
zcat "$root/usr/share/doc/cartivo/changelog.gz" | head -1 | grep -q "^cartivo ($(field Version))" ||
    fail "changelog does not start with this version"

# The unpacked program maps its 586 x 309 window; it would run until closed, so it is killed.
QT_QPA_PLATFORM=xcb "$(dirname "$0")/../x11/with_xvfb.sh" bash -c '
        "$1" & program=$!
        for _ in $(seq 200); do
            info=$(xwininfo -name Cartivo 2>/dev/null || true)
            if grep -q "Map State: IsViewable" <<<"$info"; then
                kill "$program"
                grep -q "Width: 586" <<<"$info" && grep -q "Height: 309" <<<"$info" && exit 0
                echo "$info"
                exit 1
            fi
            kill -0 "$program" 2>/dev/null || exit 1
            sleep 0.05
        done
        kill "$program"
        exit 1' _ "$root/usr/bin/cartivo" || fail "the unpacked program did not map its window"
echo "package checks passed"
