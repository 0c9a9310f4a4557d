#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12 (run as root). Safe to run again: it
# installs only what is missing.
set -euo pipefail

packages=(cmake make g++ python3 git wine wine32:i386 wine64 g++-mingw-w64-i686
          binutils-mingw-w64-i686 wixl googletest osslsigncode openssl)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
