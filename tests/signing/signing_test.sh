#!/usr/bin/env bash
# The signing step with a throw-away self-signed certificate: setup.exe, pkgping.exe and the
# trace viewer signed by scripts/sign.sh verify with a SHA-256 digest, still run under Wine (the
# spine tests against the signed copies), and a changed byte makes verification fail.
#
# usage: signing_test.sh SOURCE_DIR BIN_DIR WINE_TEMPLATE SPINE_TEST_EXE
set -euo pipefail
source_dir=$1 bin_dir=$2 template=$3 spine_test=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

password="throw-away $$"
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 2 -subj "/CN=Scrivo Test Signing" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" \
    2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/signing.p12" \
    -passout "pass:$password"

cp -r "$bin_dir" "$work/bin"
programs=(setup.exe pkgping.exe traceview.exe)
SCRIVO_SIGN_PKCS12="$work/signing.p12" SCRIVO_SIGN_PASSWORD="$password" \
    "$source_dir/scripts/sign.sh" "${programs[@]/#/$work/bin/}"
# Signing again replaces the signature instead of nesting a second one.
SCRIVO_SIGN_PKCS12="$work/signing.p12" SCRIVO_SIGN_PASSWORD="$password" \
    "$source_dir/scripts/sign.sh" "$work/bin/setup.exe"

for program in "${programs[@]}"; do
    report=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$work/bin/$program" 2>&1) ||
        fail "$program does not verify: $report"
    grep -q "Message digest algorithm *: SHA256" <<<"$report" ||
        fail "$program: no SHA-256 digest: $report"
    grep -q "Number of verified signatures: 1$" <<<"$report" ||
        fail "$program: not exactly one signature"
    ! grep -q "Signature Index: 1" <<<"$report" || fail "$program: a second signature"
    grep -q "Subject: /CN=Scrivo Test Signing" <<<"$report" || fail "$program: not our certificate"
done

# The signed programs run as before.
SCRIVO_BIN_DIR="$work/bin" "$source_dir/tests/wine/wine-run" --template "$template" \
    "$spine_test" || fail "the spine tests fail against the signed programs"

# One changed byte inside the program's code breaks the signature.
for program in "${programs[@]}"; do
    python3 - "$work/bin/$program" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[0x500] ^= 0xFF
open(path, "wb").write(data)
PY
    if osslsigncode verify -CAfile "$work/cert.pem" -in "$work/bin/$program" >/dev/null 2>&1; then
        fail "$program still verifies after a byte was changed"
    fi
done
echo "signing: all programs signed, verified, run, and refused once changed"
