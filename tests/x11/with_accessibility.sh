#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a test with Qt's accessibility live, so that an update handler sees its events: on an X
# server and a D-Bus session of its own, with the AT-SPI bus started (Qt turns accessibility on
# only once that bus is registered, and nothing else starts it here).
#   tests/x11/with_accessibility.sh TEST [ARGS...]
set -e
if [ -z "${CARTIVO_A11Y_SESSION:-}" ]; then
    exec "$(dirname "$0")/with_xvfb.sh" dbus-run-session -- env CARTIVO_A11Y_SESSION=1 "$0" "$@"
fi
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec "$@"
