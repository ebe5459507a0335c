#!/bin/sh
# Regenerates docs/kelvara.png: the main window on a virtual display. Usage: screenshot.sh BUILD_DIR
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kelvara_screenshot" "$root/docs/kelvara.png"
