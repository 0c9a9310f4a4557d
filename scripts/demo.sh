#!/usr/bin/env bash
# The launcher's main job on a demonstration medium under Wine: installs what is needed, builds
# the programs, lays out the medium and runs setup.exe on it, with the trace viewer beside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null

work="$root/build/demo"
rm -rf "$work"
mkdir -p "$work/medium"
cp "$root/build/win/bin/setup.exe" "$root/build/win/bin/pkgping.exe" "$work/medium/"

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
if [ -z "${DISPLAY:-}" ]; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
fi
wineserver -w

wine "$root/build/win/bin/traceview.exe" --out "$work/trace.txt" &
sleep 1
echo "Running setup.exe on $work/medium"
wine "$work/medium/setup.exe" &
sleep 3
wineserver -k || true
echo "Trace of the run:"
cat "$work/trace.txt"
