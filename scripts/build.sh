#!/usr/bin/env bash
# Builds the Windows programs (build/win) and the native build of the platform-free logic
# (build/native). With SCRIVO_SIGN_PKCS12 set (see scripts/sign.sh) it then signs setup.exe,
# pkgping.exe and the trace viewer; without it they stay unsigned.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cmake -S "$root" -B "$root/build/win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/win" -j "$jobs"
programs=("$root"/build/win/bin/{setup,pkgping,traceview}.exe)
if [ -n "${SCRIVO_SIGN_PKCS12:-}" ]; then
    "$root/scripts/sign.sh" "${programs[@]}"
else
    # A program that an earlier build signed and this one did not link again.
    for program in "${programs[@]}"; do
        if osslsigncode remove-signature -in "$program" -out "$program.unsigned" >/dev/null 2>&1
        then
            mv "$program.unsigned" "$program"
        else
            rm -f "$program.unsigned"
        fi
    done
fi
cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build/native" -j "$jobs"
