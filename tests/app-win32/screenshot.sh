#!/usr/bin/env bash
# Regenerates docs/kelvara-windows.png: the Windows program's main window under Wine on a virtual
# display. Usage: screenshot.sh BUILD_DIR (the Windows build).
set -euo pipefail
build=$(cd "${1:-build-windows}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
pidfile=$build/screenshot-xvfb.pid
trap '"$build/wine-run" --server-stop; "$root/cmake/virtual-display.sh" --stop "$pidfile"' EXIT
DISPLAY=$("$root/cmake/virtual-display.sh" --start "$pidfile")
export DISPLAY
"$build/wine-run" --server-start
"$build/wine-run" "$build/bin/kelvara_win32_screenshot.exe" "$build/kelvara-windows.bmp"
python3 "$root/tests/app-win32/bmp-to-png.py" "$build/kelvara-windows.bmp" "$root/docs/kelvara-windows.png"
