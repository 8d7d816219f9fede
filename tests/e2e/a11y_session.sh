#!/usr/bin/env bash
# Inside a D-Bus session: an X server and the accessibility bus, then the script.
set -euo pipefail
program="$1"; script="$2"; shift 2
here="$(cd "$(dirname "$0")" && pwd)"
# Xvfb picks a free display itself and writes its number once it is ready.
numberfile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x860x24 -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
xvfb=$!
bus=""
trap 'kill $xvfb $bus 2>/dev/null || true; rm -f "$numberfile"' EXIT
for _ in $(seq 200); do [ -s "$numberfile" ] && break; sleep 0.05; done
[ -s "$numberfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$numberfile")"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
PYTHONPATH="$here" /usr/bin/python3 "$script" "$program" "$@"
