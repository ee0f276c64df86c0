#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures Cartivo against the same window built from Qt's stock widgets, a bare Qt window of the
# same size and the bare window with one line of text: first frame (by time and by instructions)
# and peak memory on the offscreen platform and under Xvfb, gesture latency, and wake-ups at
# idle. Prints one table and writes it into docs/performance.md. Options go to the runner
# (--pairs N, --idle-seconds S, --variant NAME=PROBE).
#   tools/bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

packages=(cmake make g++ qt6-base-dev libxcb1-dev qt6-translations-l10n fonts-liberation xvfb valgrind)
tools/install_packages.sh "${packages[@]}"

# A build of its own, optimised as a release is, without the tests.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --parallel "$(nproc)" --target benchmark >/dev/null
exec build-bench/tools/bench/bench --bin build-bench/tools/bench --out docs/performance.md \
    --command "tools/bench/run.sh${*:+ $*}" "$@"
