#!/usr/bin/env bash
# The installer under Wine, in a Wine prefix of its own: it asks for no administrator (its
# manifest runs it as the user who starts it); installed silently (/S), it puts the program in
# the user's programs folder, the Start-menu entry "Cartivo" and the uninstaller in the user's
# list of apps; installed again, it replaces what is there; the program starts from there, maps
# its window and ends with status 0 on "Fechar"; uninstalled silently, none of it is left.
#   tests/x11/with_xvfb.sh tests/windows/installer.sh Cartivo-VERSION-setup.exe
set -euo pipefail
export LC_ALL=C.UTF-8 LANGUAGE=
setup=$(realpath "$1")
work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "installer: $*" >&2
    exit 1
}
# Asks again until COMMAND succeeds; fails after SECONDS.
until_true() { # SECONDS COMMAND...
    local deadline=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

grep -q 'level="asInvoker"' "$setup" || fail "the installer's manifest asks for more than the user"

wineboot --init >/dev/null 2>&1
home=$WINEPREFIX/drive_c/users/$(id -un)
folder=$home/AppData/Local/Programs/Cartivo
entry="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Cartivo.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Cartivo'
value() { # NAME: a value of the uninstaller's entry, as reg prints it
    wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

status=0
wine "$setup" /S || status=$?
[ "$status" -eq 0 ] || fail "the installer exited with $status"
for file in Cartivo.exe Desinstalar.exe Qt6Core.dll platforms/qwindows.dll \
    translations/qtbase_pt_BR.qm; do
    [ -f "$folder/$file" ] || fail "$file is not in the user's programs folder"
done
[ -f "$entry" ] || fail "no Start-menu entry Cartivo"
[ "$(value DisplayName)" = Cartivo ] || fail "no entry Cartivo in the list of apps"
where='C:\users\'"$(id -un)"'\AppData\Local\Programs\Cartivo'
[ "$(value UninstallString)" = "\"$where\\Desinstalar.exe\"" ] ||
    fail "the list of apps does not name the uninstaller: $(value UninstallString)"
[ "$(value DisplayIcon)" = "$where\\Cartivo.exe,0" ] ||
    fail "the list of apps does not take the program's icon: $(value DisplayIcon)"
echo "installer: installed in the user's programs folder, with its Start-menu entry and its" \
    "entry in the list of apps"
# Installed again, it replaces what was there.
touch "$folder/left-over.dll"
wine "$setup" /S || fail "the installer exited with $? when run again"
[ ! -e "$folder/left-over.dll" ] || fail "installed again, it left a file of the folder behind"
[ -f "$folder/Cartivo.exe" ] || fail "installed again, Cartivo.exe is missing"
echo "installer: installed again over itself, it replaces the folder's files"

(cd "$folder" && exec wine Cartivo.exe) &
program=$!
window=
find_window() {
    window=$(xdotool search --onlyvisible --name '^Cartivo$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}
until_true 60 find_window || fail "the installed program showed no window"
# "Fechar", at the right of the bottom panel; without a window manager Wine's window has no frame.
xdotool mousemove --window "$window" 546 292 click 1
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"
echo "installer: the installed program started, showed its window and ended with status 0"

wine "$folder/Desinstalar.exe" /S || fail "the uninstaller exited with $?"
# The uninstaller works from a copy of itself, which it starts and does not wait for.
wineserver -w
[ ! -e "$folder" ] || fail "left behind: $(find "$folder" | head -n 5)"
[ ! -e "$entry" ] || fail "the Start-menu entry is left behind"
! wine reg query "$key" >/dev/null 2>&1 || fail "the entry in the list of apps is left behind"
echo "installer: uninstalled, with nothing left behind"
