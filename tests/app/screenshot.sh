#!/bin/sh
# Regenerates the main window's pictures on a virtual display: docs/kelvara.png at scale 1 and
# docs/kelvara-scale-2.png at scale 2. Usage: screenshot.sh BUILD_DIR
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/kelvara_screenshot" "$root/docs/kelvara.png"
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2560x2048x24" "$build/bin/kelvara_screenshot" "$root/docs/kelvara-scale-2.png"
