#!/usr/bin/env bash
# deps-check.sh PREFIX WORK_DIR - links deps_check.cpp (beside it) against every library in
# PREFIX and runs it under node. Skipped when neither the libraries nor the check changed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
prefix=$1
work=$2
src=$here/deps_check.cpp
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
stamp=$(cat "$prefix"/.stamps/sdl2 "$prefix"/.stamps/sdl2_mixer "$prefix"/.stamps/bullet \
  "$prefix"/.stamps/sqlite3 "$prefix"/.stamps/imgui "$src" "$0" | sha256sum | cut -c1-16)
[ "$(cat "$prefix/.stamps/check" 2>/dev/null || true)" = "$stamp" ] && exit 0
mkdir -p "$work"
echo "== link check"
# shellcheck disable=SC2046
em++ -std=c++20 -O1 -sENVIRONMENT=node "$src" -o "$work/deps_check.js" $(bash "$here/link-flags.sh" "$prefix")
# Node 20's fetch cannot read a file path; the module then falls back to reading the file.
node --no-experimental-fetch "$work/deps_check.js"
echo "$stamp" >"$prefix/.stamps/check"
