#!/usr/bin/env bash
# A virtual X display (Xvfb) for the desktop program's tests under Wine, started and stopped by its own
# process id, which a file keeps.
#   virtual-display.sh --start PIDFILE   start it on a free display number; prints the DISPLAY value
#   virtual-display.sh --stop PIDFILE    stop the one started with PIDFILE
# KELVARA_SCREEN=WxH sets its size (default 1280x1024).
set -euo pipefail
pidfile=${2:?usage: virtual-display.sh --start|--stop PIDFILE}

case "$1" in
  --start)
    for n in $(seq 90 150); do
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
      # By default large enough for the whole form at 96 DPI, so that the window shows it without scrolling.
      Xvfb ":$n" -screen 0 "${KELVARA_SCREEN:-1280x1024}x24" -nolisten tcp </dev/null >/dev/null 2>&1 &
      pid=$!
      for _ in $(seq 100); do
        if [ -e "/tmp/.X11-unix/X$n" ]; then
          echo "$pid" >"$pidfile"
          echo ":$n"
          exit 0
        fi
        kill -0 "$pid" 2>/dev/null || break  # another server took the number first
        sleep 0.1
      done
      kill "$pid" 2>/dev/null || true
    done
    echo "virtual-display.sh: no X display could be started" >&2
    exit 1 ;;
  --stop)
    [ -f "$pidfile" ] || exit 0
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    rm -f "$pidfile" ;;
  *) echo "usage: virtual-display.sh --start|--stop PIDFILE" >&2; exit 2 ;;
esac
