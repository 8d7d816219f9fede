#!/usr/bin/env bash
# Inside a D-Bus session: an X server and the accessibility bus, then the script.
set -euo pipefail
program="$1"; script="$2"; shift 2
here="$(cd "$(dirname "$0")" && pwd)"
xvfb=""
bus=""
trap 'kill $bus $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT

# A display nobody holds, and an X server that answers on it (tried again
# on another number when it does not).
started=""
for attempt in 1 2 3 4 5; do
    n=$((200 + RANDOM % 700))
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x860x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do
        if [ -S "/tmp/.X11-unix/X$n" ] && xdpyinfo >/dev/null 2>&1; then started=1; break; fi
        sleep 0.1
    done
    if [ -n "$started" ] && sleep 0.3 && xdpyinfo >/dev/null 2>&1; then break; fi
    started=""
    echo "Xvfb on :$n did not answer (attempt $attempt)" >&2
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
done
[ -n "$started" ] || { echo "no X server" >&2; exit 1; }

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
sleep 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
PYTHONPATH="$here" /usr/bin/python3 "$script" "$program" "$@"
