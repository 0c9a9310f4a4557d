#!/usr/bin/env bash
# The launcher's main job: installs what is needed, builds the programs, prepares a Wine prefix
# in which the main product Scrivo is installed in French, lays out the add-voices medium (the
# Acapela core, the European French locale pack and the voice "Antoine", as real Windows
# Installer packages with their setups) and runs setup.exe on it.
#
# With a display (DISPLAY set) the launcher's windows appear and you answer them. Without one,
# every box is answered with OK, and the command prints what the user would have seen, the
# setups started with their command lines, and the products installed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null

prefix="$root/build/demo-prefix"
rm -rf "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export SCRIVO_BIN_DIR="$root/build/win/bin"
wineboot -i >/dev/null 2>&1
mode=()
if [ -n "${DISPLAY:-}" ]; then
    mode=(--interactive)
else
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
fi
wineserver -w
status=0
wine "$SCRIVO_BIN_DIR/demo.exe" "${mode[@]}" || status=$?
wineserver -k 2>/dev/null || true
exit $status
