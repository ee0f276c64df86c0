#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Signs a Windows program in place (Authenticode, SHA-256) with Debian's osslsigncode and the
# certificate and key in the PKCS#12 file CARTIVO_SIGN_PFX, whose password is
# CARTIVO_SIGN_PASSWORD (none if unset); CARTIVO_SIGN_TIMESTAMP, if set, is the address of the
# time-stamping service that makes the signature outlast the certificate.
#   tools/windows/sign.sh FILE.exe
set -euo pipefail
file=$1
[ -f "${CARTIVO_SIGN_PFX:-}" ] || {
    echo "sign: CARTIVO_SIGN_PFX names no file" >&2
    exit 1
}
options=(-pkcs12 "$CARTIVO_SIGN_PFX" -h sha256 -n Cartivo -i https://cartivo.org/)
[ -z "${CARTIVO_SIGN_TIMESTAMP:-}" ] || options+=(-ts "$CARTIVO_SIGN_TIMESTAMP")
# The password goes through a pipe, not the command line that any user can read.
osslsigncode sign "${options[@]}" -readpass <(printf '%s' "${CARTIVO_SIGN_PASSWORD:-}") \
    -in "$file" -out "$file.signed" >/dev/null
mv "$file.signed" "$file"
