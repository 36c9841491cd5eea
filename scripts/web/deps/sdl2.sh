# sdl2.sh - SDL2 for emscripten, compiled from its source list directly: SDL's own CMake spends
# minutes probing the compiler, while SDL_config_emscripten.h already answers every check.
# Without -pthread SDL's config turns threads off, so the generic thread stubs are built.
DEP_PKG=libsdl2

dep_build() {
  local s=$SRC/src d
  local dirs=(
    "$s" atomic audio audio/emscripten audio/disk audio/dummy cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten libm loadso/dlopen
    locale locale/emscripten main/dummy misc misc/emscripten power power/emscripten render
    render/opengles2 render/software sensor sensor/dummy stdlib thread thread/generic timer
    timer/unix video video/dummy video/emscripten video/yuv2rgb
  )
  local srcs=()
  for d in "${dirs[@]}"; do
    [ "$d" = "$s" ] || d=$s/$d
    srcs+=("$d"/*.c)
  done
  static_lib "$BUILD" "$PREFIX/lib/libSDL2.a" c \
    "${WEB_CFLAGS[*]} -I$SRC/include -I$SRC/src" "${srcs[@]}"
  mkdir -p "$PREFIX/include/SDL2"
  cp "$SRC"/include/*.h "$PREFIX/include/SDL2/"
}
