#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Valgrind's memcheck over start-up and a few hundred random gestures: the soak with small
# counts, on the normal build (./build.sh test makes it). Fails on any memcheck error or block
# definitely lost; the soak's own checks are reported beside, since they are ctest's job.
#   tools/valgrind.sh                   seed 1, 500 gestures and 200 with failing loads
#   CARTIVO_SOAK_SEED=7 CARTIVO_SOAK_COUNT=2000 tools/valgrind.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=${CARTIVO_BUILD:-build}
cmake --build "$build" --target tst_soak --parallel "$(nproc)" >/dev/null

status=0
# A UTF-8 locale of its own, as the ctest runs have, whatever the caller's.
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    CARTIVO_SOAK_SEED=${CARTIVO_SOAK_SEED:-1} \
    CARTIVO_SOAK_COUNT=${CARTIVO_SOAK_COUNT:-500} \
    CARTIVO_SOAK_FAILING_COUNT=${CARTIVO_SOAK_FAILING_COUNT:-200} \
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite --num-callers=40 \
    --suppressions=tests/sanitizers/valgrind.supp \
    "$build/tests/tst_soak" || status=$?

if [ "$status" -eq 99 ]; then
    echo "valgrind: memcheck found errors (above)" >&2
    exit 1
fi
echo "valgrind: memcheck found no error; the soak itself exited with $status"
