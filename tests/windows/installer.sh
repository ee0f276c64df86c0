#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer under Wine, in a Wine prefix of its own inside WORK (a folder of the build),
# with Wine's menu builder off, in each case where a user's files or a running Cartivo are at
# stake. It asks for no administrator (its manifest runs it as the user who starts it).
# - A folder given with /D that holds a user's files gets Cartivo in a folder Cartivo inside it,
#   and every file of the user is kept; when that one holds the user's files too, the installer
#   refuses (status 2) and changes nothing.
# - Installed again, or with another /D, it goes to the recorded folder, replaces what the install
#   before it wrote and keeps the user's file there.
# - While Cartivo runs, the installer and the uninstaller change nothing and stop with status 3
#   (silent) or say why in a box (not silent).
# - A copy of the uninstaller run from another folder removes the recorded install and nothing of
#   the folder it is in; with nothing installed it says so (status 2).
# - Installed silently (/S) in the user's programs folder, with the Start-menu entry "Cartivo"
#   and the uninstaller in the user's list of apps, the program starts from there and ends with
#   status 0 on "Fechar"; the uninstaller the list of apps names removes all of it.
# - Nothing is left in %TEMP%, nor in the home folder's menus and icons.
#   tests/x11/with_xvfb.sh tests/windows/installer.sh Cartivo-VERSION-setup.exe WORK
set -euo pipefail
export LC_ALL=C.UTF-8 LANGUAGE=
setup=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/wine WINEDEBUG=-all
# No menu entries or icons of the installed program in the home folder; no offer to install
# Wine's .NET and HTML engines, which nothing here uses.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
program=
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "installer: $*" >&2
    exit 1
}
say() {
    echo "installer: $*"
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
touch "$work/started"

grep -q 'level="asInvoker"' "$setup" || fail "the installer's manifest asks for more than the user"
x86_64-w64-mingw32-gcc -std=c11 -O2 -o "$work/probe.exe" "$(dirname "$0")/probe.c"

wineboot --init >/dev/null 2>&1
drive=$WINEPREFIX/drive_c
home=$drive/users/$(id -un)
temp=$(winepath -u "$(wine cmd /c echo %TEMP% | tr -d '\r')")
temp=$(realpath -m "$temp")
mkdir -p "$temp"
temp_before=$(ls -A "$temp")
programs=$home/AppData/Local/Programs/Cartivo
entry="$home/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Cartivo.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Cartivo'
value() { # NAME: a value of the uninstaller's entry, as reg prints it
    wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
installed() { # FOLDER: Cartivo's files are there
    local file
    for file in Cartivo.exe Desinstalar.exe Cartivo-arquivos.txt NOTICES.txt Qt6Core.dll \
        platforms/qwindows.dll translations/qtbase_pt_BR.qm; do
        [ -f "$1/$file" ] || return 1
    done
}
# Every file and folder of the user's and of Cartivo with its size and time, and the registry
# entry.
state() {
    find "$dados" "$home" -path "$temp" -prune -o -printf '%p %s %T@\n' | sort
    wine reg query "$key" 2>/dev/null | tr -d '\r' || true
}
run() { # COMMAND...: runs it under Wine, its exit status into $status
    status=0
    wine "$@" || status=$?
}
# The uninstaller as the list of apps starts it (quietly), its exit status into $status.
uninstall_quietly() {
    local command exe
    command=$(value QuietUninstallString)
    exe=${command#\"}
    exe=${exe%%\"*}
    [[ "$command" == "\"$exe\" /S _?="* ]] || fail "the quiet uninstaller is $command"
    run "$exe" /S "${command#*\" /S }"
}
windows() { # FOLDER under the drive: as Windows names it
    local path=${1#"$drive"/}
    echo "C:\\${path//\//\\}"
}

# A folder of the user's, chosen with /D, whose "Cartivo" folder the user uses too: refused.
dados=$drive/Dados
mkdir -p "$dados/Fotos" "$dados/Cartivo"
echo "Querida Ana," >"$dados/carta.txt"
echo "foto" >"$dados/Fotos/praia.jpg"
echo "minhas notas" >"$dados/Cartivo/notas.txt"
before=$(state)
run "$setup" /S /D=C:\\Dados
[ "$status" -eq 2 ] || fail "into a folder of the user's own Cartivo folder, status $status, not 2"
[ "$(state)" = "$before" ] || fail "refusing the folder, it changed: $(diff <(echo "$before") \
    <(state) | head -n 5)"
say "/D=C:\\Dados with a folder Cartivo of the user's in it: refused with status 2, nothing" \
    "changed"

# The same folder without it: Cartivo goes in C:\Dados\Cartivo, the user's files stay.
rm -r "$dados/Cartivo"
users_files=$(cd "$dados" && find . -mindepth 1 -printf '%P %s %T@\n' | sort)
run "$setup" /S /D=C:\\Dados
[ "$status" -eq 0 ] || fail "into C:\\Dados, status $status"
installed "$dados/Cartivo" || fail "Cartivo is not in C:\\Dados\\Cartivo"
[ "$(value InstallLocation)" = 'C:\Dados\Cartivo' ] ||
    fail "the recorded folder is $(value InstallLocation)"
kept=$(cd "$dados" && find . -mindepth 1 -path ./Cartivo -prune -o -printf '%P %s %T@\n' |
    grep -v '^Cartivo ' | sort)
[ "$kept" = "$users_files" ] || fail "the user's files changed: $(diff <(echo "$users_files") \
    <(echo "$kept") | head -n 5)"
say "/D=C:\\Dados with carta.txt and Fotos\\: Cartivo in C:\\Dados\\Cartivo, the user's files" \
    "kept"

# Installed again with another folder: the recorded one, what the install before wrote is
# replaced and a file of the user's there is kept.
echo "minhas notas" >"$dados/Cartivo/notas.txt"
printf 'antigo.dll\r\n' >>"$dados/Cartivo/Cartivo-arquivos.txt"
touch "$dados/Cartivo/antigo.dll"
run "$setup" /S /D=C:\\Outro
[ "$status" -eq 0 ] || fail "installed again, status $status"
[ ! -e "$drive/Outro" ] || fail "installed again with /D=C:\\Outro, it made C:\\Outro"
installed "$dados/Cartivo" || fail "installed again, Cartivo's files are missing"
[ ! -e "$dados/Cartivo/antigo.dll" ] ||
    fail "installed again, a file the install before wrote stayed"
[ -f "$dados/Cartivo/notas.txt" ] || fail "installed again, the user's notas.txt went"
say "installed again with /D=C:\\Outro: in the recorded C:\\Dados\\Cartivo, the file of the" \
    "install before replaced, the user's notas.txt kept"

# While Cartivo runs, neither the installer nor the uninstaller changes anything.
(cd "$dados/Cartivo" && exec wine Cartivo.exe) &
program=$!
find_window() {
    window=$(xdotool search --onlyvisible --name '^Cartivo$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}
until_true 60 find_window || fail "the installed program showed no window"
before=$(state)
run "$setup" /S
[ "$status" -eq 3 ] || fail "over a running Cartivo, the installer's status is $status, not 3"
[ "$(state)" = "$before" ] || fail "over a running Cartivo, the installer changed files"
uninstall_quietly
[ "$status" -eq 3 ] || fail "with Cartivo running, the uninstaller's status is $status, not 3"
[ "$(state)" = "$before" ] || fail "with Cartivo running, the uninstaller changed files"
say "with Cartivo running, the silent installer and uninstaller stop with status 3, nothing" \
    "changed"
# Not silent, each says why and waits; cancelled, it stops. The uninstaller runs in place as
# the list of apps starts it, so that its status is its own.
for who in "$setup" "$dados/Cartivo/Desinstalar.exe _?=C:\\Dados\\Cartivo"; do
    # shellcheck disable=SC2086 # the program and its argument
    wine $who &
    asking=$!
    said=$(wine "$work/probe.exe" box CANCEL | tr -d '\r') || fail "${who##*/} asked nothing"
    status=0
    wait "$asking" || status=$?
    [[ "$said" == *"O Cartivo está aberto. Feche o Cartivo e clique em Repetir."* ]] ||
        fail "${who##*/} said: $said"
    [ "$status" -eq 3 ] || fail "${who##*/}, cancelled, ended with $status"
done
[ "$(state)" = "$before" ] || fail "with Cartivo running, an answered box changed files"
say "not silent, each says: $(echo "$said" | grep 'aberto')"
until_true 60 find_window || fail "the installed program showed no window again"
# "Fechar", at the right of the bottom panel; without a window manager Wine's window has no frame.
xdotool mousemove --window "$window" 546 292 click 1
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"

# A copy of the uninstaller in a folder of the user's, run from there (Windows runs a copy of it
# in %TEMP%): the recorded install goes, the user's notas.txt stays, and so does C:\Dados.
mkdir -p "$drive/Outro"
echo "outro" >"$drive/Outro/outro.txt"
cp "$dados/Cartivo/Desinstalar.exe" "$drive/Outro/"
outro=$(cd "$drive/Outro" && find . -printf '%P %s %T@\n' | sort)
run 'C:\Outro\Desinstalar.exe' /S
[ "$status" -eq 0 ] || fail "the copied uninstaller exited with $status"
wineserver -w
[ "$(cd "$drive/Outro" && find . -printf '%P %s %T@\n' | sort)" = "$outro" ] ||
    fail "the copied uninstaller changed the folder it was in"
[ "$(cd "$dados/Cartivo" && find . -printf '%P\n' | sort | paste -sd ' ')" = " notas.txt" ] ||
    fail "the copied uninstaller left: $(find "$dados/Cartivo" | head -n 5)"
[ "$(cd "$dados" && find . -mindepth 1 -path ./Cartivo -prune -o -printf '%P %s %T@\n' |
    grep -v '^Cartivo ' | sort)" = "$users_files" ] || fail "uninstalling, the user's files changed"
! wine reg query "$key" >/dev/null 2>&1 || fail "the entry in the list of apps is left behind"
say "a copy of Desinstalar.exe in C:\\Outro: the recorded install removed, notas.txt and" \
    "C:\\Outro kept"
run 'C:\Outro\Desinstalar.exe' /S _?=C:\\Outro
[ "$status" -eq 2 ] || fail "with nothing installed, the uninstaller's status is $status, not 2"
[ "$(cd "$drive/Outro" && find . -printf '%P %s %T@\n' | sort)" = "$outro" ] ||
    fail "with nothing installed, the uninstaller changed its folder"
say "with nothing installed, the uninstaller stops with status 2"

# The usual case: the user's programs folder, then the uninstaller of the list of apps.
run "$setup" /S
[ "$status" -eq 0 ] || fail "the installer exited with $status"
installed "$programs" || fail "Cartivo is not in the user's programs folder"
[ -f "$entry" ] || fail "no Start-menu entry Cartivo"
[ "$(value DisplayName)" = Cartivo ] || fail "no entry Cartivo in the list of apps"
where=$(windows "$programs")
[ "$(value UninstallString)" = "\"$where\\Desinstalar.exe\" _?=$where" ] ||
    fail "the list of apps does not name the uninstaller: $(value UninstallString)"
[ "$(value DisplayIcon)" = "$where\\Cartivo.exe,0" ] ||
    fail "the list of apps does not take the program's icon: $(value DisplayIcon)"
say "installed in the user's programs folder, with its Start-menu entry and its entry in the" \
    "list of apps"
(cd "$programs" && exec wine Cartivo.exe) &
program=$!
until_true 60 find_window || fail "the installed program showed no window"
xdotool mousemove --window "$window" 546 292 click 1
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"
say "the installed program started, showed its window and ended with status 0"
uninstall_quietly
[ "$status" -eq 0 ] || fail "the uninstaller exited with $status"
# It removes itself once it has ended.
wineserver -w
[ ! -e "$programs" ] || fail "left behind: $(find "$programs" | head -n 5)"
[ ! -e "$entry" ] || fail "the Start-menu entry is left behind"
! wine reg query "$key" >/dev/null 2>&1 || fail "the entry in the list of apps is left behind"
say "uninstalled by the list of apps' command with status 0, nothing left behind"

[ "$(ls -A "$temp")" = "$temp_before" ] ||
    fail "left in %TEMP%: $(comm -13 <(echo "$temp_before") <(ls -A "$temp") | head -n 5)"
made=$(find "$HOME/.local/share" "$HOME/.config/menus" -newer "$work/started" \
    \( -path '*/applications/wine*' -o -name 'wine-*' -o -name '*Cartivo*' \) 2>/dev/null || true)
[ -z "$made" ] || fail "left in the home folder: $(echo "$made" | head -n 5)"
say "nothing left in %TEMP% or in the home folder's menus and icons"
