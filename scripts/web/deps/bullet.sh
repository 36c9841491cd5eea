# bullet.sh - the three Bullet libraries the game uses (dynamics, collision, linear maths), in
# single precision like Debian's build. Headers go to include/bullet as on the desktop.
DEP_PKG=bullet

dep_build() {
  local lib srcs
  for lib in LinearMath BulletCollision BulletDynamics; do
    mapfile -t srcs < <(find "$SRC/src/$lib" -name '*.cpp' | sort)
    static_lib "$BUILD" "$PREFIX/lib/lib$lib.a" c++ \
      "${WEB_CFLAGS[*]} -fno-exceptions -I$SRC/src" "${srcs[@]}"
    copy_headers "$SRC/src/$lib" "$PREFIX/include/bullet/$lib"
  done
  cp "$SRC"/src/btBulletCollisionCommon.h "$SRC"/src/btBulletDynamicsCommon.h "$PREFIX/include/bullet/"
}
