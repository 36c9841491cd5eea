#!/usr/bin/env bash
# build-deps.sh [CACHE_DIR] - the libraries of the browser build, compiled with emscripten from
# Debian's source packages (emscripten's own ports cannot be downloaded here).
#
# Fetches each source package once into CACHE_DIR/src and installs into CACHE_DIR/prefix:
#   lib/libSDL2.a lib/libSDL2_mixer.a lib/libBulletDynamics.a lib/libBulletCollision.a
#   lib/libLinearMath.a lib/libsqlite3.a lib/libimgui.a, headers under include/ laid out as the
#   desktop build finds them (include/SDL2, include/bullet, include/imgui, include/sqlite3.h).
# A stamp per library holds the hash of its recipe and of the shared helpers, the source version and the
# compiler version: a library is rebuilt only when one of them changes. Then a small program is
# linked against every library and run under node, so a library that does not link or work is
# found here and not in the game's link. Prints one summary line; details go to
# CACHE_DIR/build-deps.log. JOBS sets the parallel compiles (default: all cores).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
CACHE=${1:-$root/.cache/web}
mkdir -p "$CACHE"
CACHE=$(cd "$CACHE" && pwd)
PREFIX=$CACHE/prefix
LOG=$CACHE/build-deps.log
JOBS=${JOBS:-$(nproc)}
# emcc's JS optimiser needs Debian's acorn, which lives outside node's default path.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
export LOG PREFIX JOBS

fail() {
  echo "build-deps: $*; see $LOG" >&2
  tail -n 15 "$LOG" >&2 2>/dev/null || true
  exit 1
}

for tool in emcc em++ emar ninja apt-get dpkg-source node; do
  command -v "$tool" >/dev/null || { echo "build-deps: $tool not found: run scripts/setup.sh --web" >&2; exit 1; }
done
[ -f /usr/share/nodejs/acorn/package.json ] ||
  { echo "build-deps: node-acorn is missing (emcc needs it): run scripts/setup.sh --web" >&2; exit 1; }

start=$(date +%s)
: >"$LOG"
# shellcheck source=deps/common.sh
. "$here/deps/common.sh"

emcc_version=$(emcc --version 2>/dev/null | head -n 1)
built=()
fresh=()
# SDL2 comes first: the mixer and ImGui compile against its installed headers.
for name in sdl2 sdl2_mixer bullet sqlite3 imgui; do
  recipe=$here/deps/$name.sh
  unset -f dep_build
  DEP_PKG=
  # shellcheck source=/dev/null
  . "$recipe"
  echo "== $name ($DEP_PKG)" >>"$LOG"
  SRC=$(bash "$here/fetch-source.sh" "$CACHE" "$DEP_PKG" 2>>"$LOG") || fail "fetching the source of $DEP_PKG failed"
  stamp=$(cat "$here/fetch-source.sh" "$here/deps/common.sh" "$recipe" | sha256sum | cut -c1-16)
  stamp="$stamp $(basename "$SRC") $emcc_version"
  stamp_file=$PREFIX/.stamps/$name
  if [ -f "$stamp_file" ] && [ "$(cat "$stamp_file")" = "$stamp" ]; then
    fresh+=("$name")
    continue
  fi
  BUILD=$CACHE/build/$name
  rm -rf "$BUILD"
  mkdir -p "$BUILD" "$PREFIX/.stamps"
  rm -f "$stamp_file"
  t0=$(date +%s)
  export SRC BUILD
  dep_build || fail "building $name failed"
  echo "$stamp" >"$stamp_file"
  echo "-- $name built in $(($(date +%s) - t0)) s" >>"$LOG"
  built+=("$name")
done

# The link check: every library linked into one program and run under node.
bash "$here/deps-check.sh" "$PREFIX" "$CACHE/build/check" >>"$LOG" 2>&1 ||
  fail "the link check of the libraries failed"

summary="build-deps: 5 libraries ready in $PREFIX"
[ ${#built[@]} -eq 0 ] || summary+=" (built: ${built[*]})"
[ ${#fresh[@]} -eq 0 ] || summary+=" (up to date: ${fresh[*]})"
echo "$summary in $(($(date +%s) - start)) s; log: $LOG"
