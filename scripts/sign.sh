#!/usr/bin/env bash
# Signs programs with an Authenticode signature (SHA-256 digest) made with osslsigncode.
#
# usage: sign.sh program.exe...
#
# The certificate comes from the environment:
#   SCRIVO_SIGN_PKCS12         a PKCS#12 file holding the signing certificate and its key
#   SCRIVO_SIGN_PASSWORD       its password (given to osslsigncode on its standard input, so
#                              that it shows in no process list)
#   SCRIVO_SIGN_TIMESTAMP_URL  optional: an RFC 3161 time-stamping server; with it the signature
#                              stays valid after the certificate has expired
# A program that was signed before gets the new signature in place of the old one.
set -euo pipefail
if [ -z "${SCRIVO_SIGN_PKCS12:-}" ] || [ $# -eq 0 ]; then
    echo "usage: SCRIVO_SIGN_PKCS12=file SCRIVO_SIGN_PASSWORD=... sign.sh program.exe..." >&2
    exit 2
fi
timestamp=()
if [ -n "${SCRIVO_SIGN_TIMESTAMP_URL:-}" ]; then
    timestamp=(-ts "$SCRIVO_SIGN_TIMESTAMP_URL")
fi
for program in "$@"; do
    unsigned="$program.unsigned"
    signed="$program.signed"
    rm -f "$unsigned" "$signed"
    if ! osslsigncode remove-signature -in "$program" -out "$unsigned" >/dev/null 2>&1; then
        cp "$program" "$unsigned"
    fi
    printf '%s' "${SCRIVO_SIGN_PASSWORD:-}" |
        osslsigncode sign -pkcs12 "$SCRIVO_SIGN_PKCS12" -readpass - -h sha256 \
            -n "Scrivo Setup" "${timestamp[@]}" -in "$unsigned" -out "$signed" >/dev/null
    mv "$signed" "$program"
    rm -f "$unsigned"
    echo "signed $(basename "$program")"
done
