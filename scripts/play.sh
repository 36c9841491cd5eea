#!/usr/bin/env bash
# Plays the game: in a window when a display is named, else the career by autopilot, headless.
#   bash scripts/play.sh build/offroad [more options for the program]
set -euo pipefail

program="${1:-build/offroad}"
[ $# -gt 0 ] && shift
if [ ! -x "$program" ]; then
  echo "play: $program is not built; run make build first" >&2
  exit 2
fi

# The same test the program makes before it opens a window.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
echo "no display: playing the career headless by autopilot"
exec "$program" --headless --demo "$@"
