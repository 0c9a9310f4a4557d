#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the native tests (with
# sanitizers) and the Windows tests under Wine, each test program in a Wine prefix of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
jobs=$(nproc)
ctest --test-dir "$root/build/native" -j "$jobs" --output-on-failure
ctest --test-dir "$root/build/win" -j "$jobs" --output-on-failure --timeout 1800
