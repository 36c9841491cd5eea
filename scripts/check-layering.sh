#!/usr/bin/env bash
# The game folders and the engine see only the platform interfaces: SDL, GL, ImGui, Bullet and
# SQLite headers belong to their backends alone.
set -u
root=${1:-.}
cd "$root/src" || exit 2
bad=$(grep -rn -E '#\s*include\s*[<"](SDL|GL/|imgui|btBullet|Bullet|LinearMath|BulletDynamics|BulletCollision|sqlite3)' \
  --include='*.h' --include='*.cpp' . | grep -v -E '^\./platform/[a-z]+/(sdl|gl|imgui|bullet|sqlite)[a-z_]*/' )
if [ -n "$bad" ]; then
  echo "library headers outside their backend folders:"
  echo "$bad"
  exit 1
fi
echo "layering ok"
