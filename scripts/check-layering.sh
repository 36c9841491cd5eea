#!/usr/bin/env bash
# Checks every include against the layer table (cmake/layers.cmake), as the build does before
# it compiles: a folder includes only the layers it may use, and SDL, GL, ImGui, Bullet and
# SQLite headers belong to their backend folders alone.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
exec cmake -DSOURCE_DIR="$root" -P "$root/cmake/check_layers.cmake"
