#!/usr/bin/env bash
# Inside a D-Bus session: an X server and the accessibility bus, then the script.
set -euo pipefail
program="$1"; script="$2"; shift 2
here="$(cd "$(dirname "$0")" && pwd)"
display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1280x860x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
bus=""
trap 'kill $xvfb $bus 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
sleep 0.5
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
PYTHONPATH="$here" /usr/bin/python3 "$script" "$program" "$@"
