#!/usr/bin/env bash
# Renders the launcher's dialogs and one message box per language to PNG files: the product
# choice, the voice checklist, the wait window (English and French) and the language-mismatch
# message in English, French, German and Spanish; and the trace viewer's window with the lines
# of a few trace calls. They run under Wine's X11 driver on a virtual
# X server (Xvfb); each window is cut out of a picture of the whole screen.
#
# usage: tools/screenshots.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
#        defaults: build/win and docs/screenshots
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/win}
out=${2:-$root/docs/screenshots}

# The X server, the screen grabber, the window finder, the picture converters and Wine's fonts.
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
[ -x /usr/bin/xwd ] || need+=(x11-apps)
[ -x /usr/bin/xwininfo ] || need+=(x11-utils)
[ -x /usr/bin/xwdtopnm ] || need+=(netpbm)
# Wine's own fonts: the dialogs' sans serif and the caption buttons' glyphs.
[ -f /usr/share/wine/fonts/marlett.ttf ] || need+=(fonts-wine)
if [ ${#need[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
fi
cmake --build "$build" -j8 --target showdialog traceview tracecall pkgping >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/scrivo-shots.XXXXXX")
display=:$((90 + RANDOM % 100))
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do
    xwd -root -silent >/dev/null 2>&1 && break
    sleep 0.1
done
# A prefix of its own with Wine's default (X11) display driver.
wineboot -i >/dev/null 2>&1
# With no window manager on the X server, Wine draws the captions and frames itself.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
# Wine's own fonts, where this Wine finds them in any case.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wineserver -w

mkdir -p "$out"
# shot NAME SCENE LANGUAGE: shows the scene, waits for its window and saves its picture.
shot() {
    local name=$1 scene=$2 language=$3
    local rect=$work/$name.rect
    rm -f "$rect"
    wine "$build/bin/showdialog.exe" "$scene" "$language" "$(winepath -w "$rect")" &
    local pid=$!
    for _ in $(seq 300); do
        [ -s "$rect" ] && break
        sleep 0.1
    done
    if [ ! -s "$rect" ]; then
        echo "screenshots: no window for $name" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    read -r left top width height < <(tr -d "\r" <"$rect")
    cut_out "$name" "$left" "$top" "$width" "$height"
    wineserver -k >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
    echo "$out/$name.png"
}

# cut_out NAME LEFT TOP WIDTH HEIGHT: saves that rectangle of the screen.
cut_out() {
    xwd -root -silent | xwdtopnm 2>/dev/null |
        pnmcut -left "$2" -top "$3" -width "$4" -height "$5" | pnmtopng >"$out/$1.png"
}

# The trace viewer's window after a few lines of the launcher and one of pkgping.
shot_viewer() {
    local title="Scrivo trace viewer" info
    wine "$build/bin/traceview.exe" --window &
    local pid=$!
    for _ in $(seq 300); do
        info=$(xwininfo -name "$title" 2>/dev/null) && break
        sleep 0.1
    done
    if [ -z "$info" ]; then
        echo "screenshots: no window for the trace viewer" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    wine "$build/bin/tracecall.exe" 'text:Product:Scrivo ' \
        'text:Version 4.0.96 installed in C:\Program Files\Scrivo\n' \
        'text:Product:Acapela Core Files ' 'text:not installed\n' \
        'text:Starting installation process\n' 'text:About to call FindNextPackage\n' \
        'text:Installing component: 3\n' \
        'text:InstallNextPackage> running install for package 3\n' \
        'text:Command line: "D:\Acapela\setup.exe" /s /V"INSTALLDIR=\"C:\\Program Files\\Scrivo\" ALLUSERS=1 /qb"\n'
    wine "$build/bin/pkgping.exe"
    wine "$build/bin/tracecall.exe" 'text:Signal message received\n'
    sleep 1 # the list takes new lines on a timer
    info=$(xwininfo -name "$title")
    field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
    cut_out trace-viewer "$(field 'Absolute upper-left X')" "$(field 'Absolute upper-left Y')" \
        "$(field Width)" "$(field Height)"
    wineserver -k >/dev/null 2>&1 || true
    wait "$pid" 2>/dev/null || true
    echo "$out/trace-viewer.png"
}

shot product-choice product 0
shot product-choice-fr product 1
shot voice-checklist voices 0
shot wait-en wait 0
shot wait-fr wait 1
shot message-en message 0
shot message-fr message 1
shot message-de message 2
shot message-es message 3
shot_viewer
