#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the Orca screen reader against Cartivo and checks what it spoke.
#
#   tests/orca/orca_scenario.sh CARTIVO CATALOGUE
#
# Everything runs privately: its own PID namespace, home and X server (tests/x11/with_xvfb.sh) and
# D-Bus session (with the AT-SPI bus that Orca starts), and an Orca that writes a debug file
# instead of talking to a synthesiser. The keyboard opens "Natal", picks "Natal \ Geral", opens and
# closes the menu, steps twice with the arrows, copies, goes back to the list, closes "Natal" and
# opens and closes the help; then the mouse opens and closes "Aniversário" by double clicks. Orca
# must speak, step by step: the highlighted subject whenever the list takes the
# focus (at start, back from the arrows, back from the help), the group's new state, the menu's
# opening, messages 401, 402 and 403 of CATALOGUE, and the copy's confirmation once, without the
# message again. Every spoken line is printed, so a failure shows what a listener heard.
# Exit status: 0 passed, 1 failed, 77 could not run here (another Orca of this user is running
# where no PID namespace can be had).
set -uo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 CARTIVO CATALOGUE" >&2
    exit 2
fi
cartivo=$(realpath "$1")
catalogue=$(realpath "$2")

for tool in orca Xvfb xdotool dbus-run-session; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is missing (./build.sh test installs it)" >&2
        exit 1
    fi
done

# Orca refuses to start while another process named orca of its user runs (it asks pgrep), and
# would end that one if asked to replace it. In a PID namespace with its own /proc this test's
# Orca sees no other, so it runs beside the user's own screen reader, which it never touches: that
# one listens on its own display and buses. Where no namespace can be had, the test waits for
# another Orca to end, or is skipped.
if [ -z "${CARTIVO_ORCA_ALONE:-}" ]; then
    # In a root made by tools/in_debian.sh "/" is no mount point, and its namespace is private.
    propagation=private
    mountpoint -q / || propagation=unchanged
    alone=(unshare --pid --fork --kill-child --mount --mount-proc --propagation "$propagation")
    [ "$(id -u)" -eq 0 ] || alone+=(--map-current-user)
    if "${alone[@]}" true 2>/dev/null; then
        exec env CARTIVO_ORCA_ALONE=1 "${alone[@]}" "$0" "$@"
    fi
    export CARTIVO_ORCA_ALONE=0
fi
if [ -z "${CARTIVO_ORCA_WORK:-}" ]; then
    if [ "$CARTIVO_ORCA_ALONE" = 0 ]; then
        for _ in $(seq 40); do
            pgrep -u "$(id -u)" -x orca >/dev/null || break
            sleep 0.5
        done
        if pgrep -u "$(id -u)" -x orca >/dev/null; then
            echo "SKIP: another Orca of this user is running, and no PID namespace can be had here"
            exit 77
        fi
    fi
    work=$(mktemp -d)
    CARTIVO_ORCA_START=$(date +%s%N)
    export CARTIVO_ORCA_WORK=$work CARTIVO_ORCA_START
    # with_xvfb.sh gives a home of its own before anything starts: the bus, the settings service
    # it starts (where Orca turns GTK's accessibility on), Orca's settings, the speech and a11y
    # sockets. The bus daemons write to the session's standard error; keep that in a log of its own.
    exec "$(dirname "$0")/../x11/with_xvfb.sh" \
        sh -c 'exec dbus-run-session -- "$0" "$@" 2>"$CARTIVO_ORCA_WORK/dbus.log"' "$0" "$@"
fi
exec 2>&1
work=$CARTIVO_ORCA_WORK
started=$CARTIVO_ORCA_START
pids=()
orca_pid=
# Orca does not act on SIGTERM while it waits for events, so it gets SIGKILL; its debug file is
# line-buffered (below), so nothing written is lost.
cleanup() {
    local pid
    [ -n "$orca_pid" ] && kill -KILL "$orca_pid" 2>/dev/null
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}
trap cleanup EXIT

export LC_ALL=C.UTF-8
# Orca logs each utterance before it reaches the speech server; with none started it still logs.
export SPEECHD_CMD=/bin/false
unset SPEECHD_ADDRESS QT_QPA_PLATFORMTHEME QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON

debug=$work/orca-debug.txt
prefs=$work/orca
mkdir -p "$prefs"
# Orca's debug file is block-buffered; a line-buffered one can be followed while Orca runs.
echo 'from orca import debug; debug.debugFile and debug.debugFile.reconfigure(line_buffering=True)' \
    >"$prefs/orca-customizations.py"

fail() {
    echo "FAIL: $*"
    echo "(Orca's debug file and the logs are kept in $work)"
    trap - EXIT
    cleanup
    exit 1
}

# Waits until Orca has written nothing for 0.4 s (at most $1 tenths of a second).
settle() {
    local last=-1 size quiet=0 i
    for ((i = 0; i < ${1:-60}; i++)); do
        size=$(stat -c %s "$debug" 2>/dev/null || echo 0)
        if [ "$size" = "$last" ]; then
            ((++quiet >= 4)) && return 0
        else
            quiet=0
            last=$size
        fi
        sleep 0.1
    done
}

# Starts Orca writing to $debug, and waits (a minute at most) for the last line Orca writes
# before it waits for events: Orca 43 and Orca 48 word it differently.
start_orca() { # LOG FAILURE
    orca -u "$prefs" --debug-file "$debug" >"$1" 2>&1 &
    orca_pid=$!
    local started='ORCA: Starting (ATSPI registry|Atspi main event loop)'
    for _ in $(seq 600); do
        grep -q -E "$started" "$debug" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "$2"
}
start_orca "$work/orca.log" "Orca did not start"

QT_QPA_PLATFORM=xcb "$cartivo" >"$work/cartivo.log" 2>&1 &
pids+=($!)
# Without a window manager nothing gives the window the input focus, so give it here.
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Cartivo$' | head -n 1)
[ -n "$window" ] || fail "the Cartivo window did not appear"
xdotool windowfocus --sync "$window" || fail "could not focus the Cartivo window"
settle 100

# From the start the highlight is on "Amizade", the first of the subjects; "Natal" is the ninth.
# Return opens it; its sub-subjects are "Agradecimentos" and "Geral", heard with their group.
# Tab goes to the arrows, on the upper one; Down moves to the lower one and steps; Shift+Tab goes
# back to the list. F1 opens the help, Tab goes into its text (no unnamed container heard),
# Shift+Tab back to OK, and Escape closes it; the window takes the keyboard back itself, as there
# is no window manager here to give it back.
# Each step is a key and what Orca must speak in answer to it, before the next key: each text
# heard, "a|b" either of two, "=text" exactly once, "!text" not at all. The program says a
# group's new state itself ("expandido", "recolhido"), as Qt's bridge does not pass it on, and
# once: Orca must not say it again in its own words ("expanded"). Orca 48 speaks the menu's opening as Orca 43 does ("popup menu").
message() {
    awk -F '\t' -v id="$1" '$1 == id { print $2 }' "$catalogue" | tr -s ' '
}
m401=$(message 401) m402=$(message 402) m403=$(message 403)
[ -n "$m401" ] && [ -n "$m402" ] && [ -n "$m403" ] || fail "messages 401 to 403 not in $catalogue"
tab=$'\t'
at_start="Amizade"
# "Expandir" and "Comprimir" from the menu: the new state once, in the program's words, not
# Orca's. Then a double click on "Aniversário" (the second row) with the list focused on another
# row, and again with the arrows focused: the first press sends the row's focus, which Orca reads
# only after the double click has opened or closed the group. "double:N" double-clicks row N.
# The row's name is not checked there: an Orca that handles the press late takes the row under
# the pointer as the focus without a word, and then reads no focus of it.
keys=(Down Down Down Down Down Down Down Down Return Down Down shift+F10 Escape Tab Down Down
    ctrl+c shift+Tab Up Up Return F1 Tab shift+Tab Escape shift+F10 e shift+F10 m
    Home double:1 Tab double:1)
heard=("" "" "" "" "" "" "" "Natal" "=expandido$tab!expanded" ""
    "Geral${tab}nível 2, em Natal$tab$m401" "menu" "" "Mensagem anterior"
    "Próxima mensagem$tab$m402" "$m403" "=Mensagem copiada$tab!$m403$tab!selected" "Geral" ""
    "Natal" "=recolhido$tab!collapsed" "Conteúdo da Ajuda" "!layered pane$tab!painel sobreposto" "OK"
    "Natal" "menu" "=expandido$tab!expanded" "menu" "=recolhido$tab!collapsed"
    "Amizade" "=expandido$tab!expanded" "Mensagem anterior|Próxima mensagem"
    "=recolhido$tab!collapsed")

# "HH:MM:SS.micro - SPEECH OUTPUT: 'text'" then an optional " voice=name" and the voice settings,
# which Orca 43 mostly writes right after the quote and Orca 48 after a space; an echoed key may
# end at the quote.
spoken_lines() {
    sed -n "$1,$2p" "$debug" | grep -a "SPEECH OUTPUT: '" |
        sed -E "s/^.*SPEECH OUTPUT: '//; s/' ?( voice=[a-z]+)? ?\{.*$//; s/'$//" | tr -s ' '
}

# Whether what was said meets one expectation, and the line that tells it.
check() {
    local said=$1 text=$2 times alternative
    local -a alternatives
    case $text in
    !*)
        text=${text#!}
        grep -q -F -- "$text" <<<"$said" && { echo "  FAIL, heard: $text"; return 1; }
        echo "  ok, not heard: $text"
        ;;
    =*)
        text=${text#=}
        times=$(grep -c -F -- "$text" <<<"$said")
        [ "$times" = 1 ] || { echo "  FAIL, heard $times times: $text"; return 1; }
        echo "  ok, once: $text"
        ;;
    *)
        IFS='|' read -ra alternatives <<<"$text"
        for alternative in "${alternatives[@]}"; do
            grep -q -F -- "$alternative" <<<"$said" && { echo "  ok: $alternative"; return 0; }
        done
        echo "  FAIL, not heard: $text"
        return 1
        ;;
    esac
}

marks=()
for key in "${keys[@]}"; do
    marks+=($(($(wc -l <"$debug") + 1)))
    case $key in
    double:*)
        # The list sits at (391, 133) in the window, in rows of 16 pixels from its top.
        xdotool mousemove --window "$window" 450 $((143 + 16 * ${key#double:})) \
            click --repeat 2 --delay 80 1
        ;;
    *) xdotool key "$key" ;;
    esac
    settle
done
marks+=($(($(wc -l <"$debug") + 1)))
driven=$(date +%s%N)

failed=0
said=$(spoken_lines 1 $((marks[0] - 1)))
echo "Orca spoke at start:"
sed 's/^/    /' <<<"$said"
check "$said" "$at_start" || failed=1
for i in "${!keys[@]}"; do
    said=$(spoken_lines "${marks[$i]}" $((marks[$i + 1] - 1)))
    echo "after ${keys[$i]}:"
    [ -n "$said" ] && sed 's/^/    /' <<<"$said"
    IFS=$tab read -ra wanted <<<"${heard[$i]}"
    for text in "${wanted[@]}"; do
        check "$said" "$text" || failed=1
    done
done

# Orca turned on while the window is open, with the list's highlight on "Aniversário": it finds the
# focus itself, and must hear that subject, not the list alone.
kill -KILL "$orca_pid"
wait "$orca_pid" 2>/dev/null
debug=$work/orca-debug-late.txt
start_orca "$work/orca-late.log" "Orca did not start again"
settle 100
said=$(spoken_lines 1 '$')
echo "Orca turned on with the window open spoke:"
sed 's/^/    /' <<<"$said"
check "$said" "Aniversário" || failed=1

echo "Orca scenario: set-up and keys took $(((driven - started) / 1000000)) ms"
[ "$failed" = 0 ] || fail "Orca did not speak all of the scenario"
rm -rf "$work"
echo "passed"
