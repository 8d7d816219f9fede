#!/usr/bin/env bash
# Runs an end-to-end test script against the real program through the
# desktop's accessibility bus: its own X server, D-Bus session and AT-SPI bus.
#   run_a11y.sh PROGRAM SCRIPT.py [ARGS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec dbus-run-session -- bash "$here/a11y_session.sh" "$@" </dev/null
