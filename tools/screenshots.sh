#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshots under a private X server: the main window reading a message,
# the open menu, the help page and the about page. Needs a build (./build.sh run or test) and the packages
# xvfb, xdotool and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."

program=build/ui/cartivo
out=docs
[ -x "$program" ] || { echo "build first: ./build.sh test" >&2; exit 1; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing $tool (packages xvfb, xdotool, imagemagick)" >&2; exit 1; }
done

# On an X server of its own, which the tests' helper starts and stops.
if [ -z "${CARTIVO_SCREENSHOTS_IN_XVFB:-}" ]; then
    exec env CARTIVO_SCREENSHOTS_IN_XVFB=1 tests/x11/with_xvfb.sh -s "-screen 0 800x480x24" \
        tools/screenshots.sh "$@"
fi
trap 'kill "${app:-}" 2>/dev/null || true' EXIT

"$program" &
app=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Cartivo$' | tail -1)
xdotool windowfocus --sync "$window"
sleep 0.5

# "Natal \ Geral" with the keyboard: down to "Natal", open it, down to "Geral", next message.
xdotool key --delay 60 Down Down Down Down Down Down Down Down plus Down Down Tab Down
sleep 0.5
import -window "$window" "$out/main-window.png"

# The "Menu" button opens the menu above the bottom bar.
xdotool mousemove --window "$window" 460 292 mousedown 1
sleep 0.5
import -window root -crop 640x330+107+85 +repage "$out/menu.png"
xdotool key Escape mouseup 1
sleep 0.3

xdotool key F1
help=$(timeout 10 xdotool search --sync --onlyvisible --name '^Conteúdo da Ajuda$' | tail -1)
sleep 0.5
import -window "$help" "$out/help.png"
xdotool key Return
sleep 0.3

# The about page, from the menu's "Ajuda" submenu by its access letters. With no window
# manager the focus does not come back by itself when the dialog closes.
xdotool windowfocus --sync "$window"
xdotool key Menu
sleep 0.3
xdotool key a
sleep 0.3
xdotool key s
about=$(timeout 10 xdotool search --sync --onlyvisible --name '^Sobre o Cartivo$' | tail -1)
sleep 0.5
import -window "$about" "$out/about.png"
xdotool key Return
echo "wrote $out/main-window.png $out/menu.png $out/help.png $out/about.png"
