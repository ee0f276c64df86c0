#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One summary line from ctest's JUnit file (ctest --output-junit FILE), counted as ctest counts:
# a skipped test passed, a disabled one is not counted, one that could not start failed.
#   tools/ctest_summary.sh NAME JUNIT_FILE CTEST_EXIT_STATUS
# prints "NAME: 26 of 26 passed" and exits 0, or "NAME: 3 of 26 failed" (also when ctest itself
# failed) or "NAME: ctest gave no count" and exits 1.
set -euo pipefail
[ $# -eq 3 ] || {
    echo "usage: $0 NAME JUNIT_FILE CTEST_EXIT_STATUS" >&2
    exit 2
}
name=$1 junit=$2 status=$3

counts=$(awk '
    /<testcase / {
        match($0, /status="[a-z]*"/)
        state = substr($0, RSTART + 8, RLENGTH - 9)
        if (state != "disabled") total++
        if (state == "fail") failed++
        not_run = state == "notrun"
    }
    # A test that did not run was skipped on purpose only when its skip rule says so.
    not_run && /<skipped / {
        if ($0 !~ /message="SKIP_/) failed++
        not_run = 0
    }
    END { print total + 0, failed + 0 }' "$junit" 2>/dev/null || true)
total=${counts% *} failed=${counts#* }
if [ -z "$counts" ] || [ "$total" -eq 0 ]; then
    echo "$name: ctest gave no count"
    exit 1
elif [ "$status" -ne 0 ] || [ "$failed" -ne 0 ]; then
    echo "$name: $failed of $total failed"
    exit 1
fi
echo "$name: $total of $total passed"
