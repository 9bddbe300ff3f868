#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (Xvfb on a free display), as the application
# runs under ./run without a display: QT_QPA_PLATFORM=xcb, DISPLAY set. The server stops after.
set -euo pipefail
n=120
while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X${n}" ] && break; sleep 0.05; done
export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
"$@"
