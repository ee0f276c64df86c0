# SPDX-License-Identifier: MIT
# Sourced by build.sh: Qt's tools (uic and moc under CMake's AutoUic and AutoMoc, qtpaths6) warn
# in four lines at each run in a locale that is not UTF-8. Where no UTF-8 locale is set (no LANG,
# as in a fresh root or a cron job), the build takes C.UTF-8, which Debian always has.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
    export LC_ALL=C.UTF-8
fi
