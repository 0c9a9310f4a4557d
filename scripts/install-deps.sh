#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12 (run as root). Safe to run again: it
# installs only what is missing. It prints one line when it installs anything; the package
# manager's own output goes to build/install-deps.log, which it names when the installation
# fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
log=$root/build/install-deps.log

packages=(cmake make g++ python3 git wine wine32:i386 wine64 g++-mingw-w64-i686
          binutils-mingw-w64-i686 wixl googletest osslsigncode openssl)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

echo "Installing ${missing[*]} (log: $log)"
mkdir -p "$(dirname "$log")"
if ! {
    { dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386; } &&
        apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
            "${missing[@]}"
} >"$log" 2>&1; then
    echo "Installing failed; the package manager's log is $log" >&2
    exit 1
fi
