#!/usr/bin/env bash
# Measures Cartivo against a bare Qt window of the same size: first frame and peak memory on the
# offscreen platform and under Xvfb, gesture latency, and wake-ups at idle. Prints one table and
# writes it into docs/performance.md. Options go to the runner (--pairs N, --idle-seconds S).
#   tools/bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

packages=(cmake make g++ qt6-base-dev qt6-translations-l10n fonts-liberation xvfb)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# A build of its own, optimised as a release is, without the tests.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --parallel "$(nproc)" --target cartivo cartivo_probe bare_window \
    gesture_bench bench bare_text >/dev/null
exec build-bench/tools/bench/bench --bin build-bench/tools/bench --out docs/performance.md \
    --command "tools/bench/run.sh${*:+ $*}" "$@"
