#!/usr/bin/env bash
# Builds the release preset and runs the game. With no display it runs offscreen and writes a screenshot.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
bin=build/release/app/tibbet-run
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: running offscreen for 300 frames, screenshot in tibbet-run.png"
  exec "$bin" --offscreen --frames 300 --screenshot tibbet-run.png
fi
exec "$bin" "$@"
