#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release signed, with a certificate made here for the trial alone (self-signed, for code
# signing, its password made at random): tools/windows/sign.sh signs Cartivo.exe, and the
# installer made with it signs its uninstaller and itself; osslsigncode verifies all three
# against that certificate (the uninstaller as the installer writes it, under Wine), and finds
# an unsigned program unsigned.
#   tests/windows/signing.sh FILES LIST ICON VERSION WORK
set -euo pipefail
export LC_ALL=C.UTF-8
root=$(cd "$(dirname "$0")/../.." && pwd)
files=$(realpath "$1") list=$(realpath "$2") icon=$(realpath "$3") version=$4
work=$(realpath -m "$5")
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "signing: $*" >&2
    exit 1
}

password=$(openssl rand -hex 16)
openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -nodes -subj "/CN=Cartivo trial signing" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/trial.pfx" \
    -passout "pass:$password"
export CARTIVO_SIGN_PFX=$work/trial.pfx CARTIVO_SIGN_PASSWORD=$password

verify() { # FILE
    osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 &&
        grep -q '^Signature verification: ok' "$work/verify.log"
}
cp -r "$files" "$work/files"
verify "$work/files/Cartivo.exe" && fail "an unsigned Cartivo.exe verified"
"$root/tools/windows/sign.sh" "$work/files/Cartivo.exe"
makensis -V1 -INPUTCHARSET UTF8 -DVERSION="$version" -DFILES="$work/files" \
    -DLIST="$(basename "$list")" -DLIST_FILE="$list" -DSIZE_KB=1 -DICON="$icon" \
    -DOUTFILE="$work/setup.exe" -DSIGN="$root/tools/windows/sign.sh" \
    "$root/packaging/windows/cartivo.nsi"
verify "$work/files/Cartivo.exe" || fail "Cartivo.exe: $(cat "$work/verify.log")"
verify "$work/setup.exe" || fail "the installer: $(cat "$work/verify.log")"
wineboot --init >/dev/null 2>&1
wine "$work/setup.exe" /S || fail "the signed installer exited with $?"
installed=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/Cartivo
verify "$installed/Desinstalar.exe" || fail "the uninstaller: $(cat "$work/verify.log")"
verify "$installed/Cartivo.exe" || fail "the installed Cartivo.exe: $(cat "$work/verify.log")"
echo "signing: Cartivo.exe, the installer and the uninstaller it wrote are signed and verify"
