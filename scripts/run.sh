#!/usr/bin/env bash
# Builds the program and starts it from its install folder.
# Options go to the program, for example: scripts/run.sh --screen 240x320
# Without a display it falls back to a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting Orvek on a virtual display (Xvfb)." >&2
  exec xvfb-run -a -s "-screen 0 1024x900x24" ./build/Orvek/Orvek "$@"
fi
exec ./build/Orvek/Orvek "$@"
