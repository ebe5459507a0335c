#!/usr/bin/env bash
# Regenerates docs/kelvara-windows.png and docs/kelvara-windows-scale-2.png: the Windows program's main
# window under Wine on a virtual display, at 96 and at 192 dots per inch. Usage: screenshot.sh BUILD_DIR
# (the Windows build).
set -euo pipefail
build=$(cd "${1:-build-windows}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
pidfile=$build/screenshot-xvfb.pid

# shot DPI SCREEN PNG
shot() {
  export KELVARA_DPI=$1 KELVARA_SCREEN=$2
  trap '"$build/wine-run" --server-stop; "$root/cmake/virtual-display.sh" --stop "$pidfile"' EXIT
  DISPLAY=$("$root/cmake/virtual-display.sh" --start "$pidfile")
  export DISPLAY
  "$build/wine-run" --server-start
  "$build/wine-run" "$build/bin/kelvara_win32_screenshot.exe" "$build/kelvara-windows.bmp"
  python3 "$root/tests/app-win32/bmp-to-png.py" "$build/kelvara-windows.bmp" "$3"
  "$build/wine-run" --server-stop
  "$root/cmake/virtual-display.sh" --stop "$pidfile"
  trap - EXIT
}
shot "" 1280x1024 "$root/docs/kelvara-windows.png"
shot 192 2400x1800 "$root/docs/kelvara-windows-scale-2.png"
