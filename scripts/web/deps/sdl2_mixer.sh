# sdl2_mixer.sh - SDL2_mixer for emscripten with no codecs but WAV: the game synthesises its
# sound, so the mixer only plays buffers it is handed and the web build carries no decoders.
DEP_PKG=libsdl2-mixer

dep_build() {
  static_lib "$BUILD" "$PREFIX/lib/libSDL2_mixer.a" c \
    "${WEB_CFLAGS[*]} -DMUSIC_WAV -I$PREFIX/include/SDL2 -I$SRC/include -I$SRC/src -I$SRC/src/codecs" \
    "$SRC"/src/*.c "$SRC"/src/codecs/load_aiff.c "$SRC"/src/codecs/load_voc.c \
    "$SRC"/src/codecs/music_wav.c "$SRC"/src/codecs/mp3utils.c
  mkdir -p "$PREFIX/include/SDL2"
  cp "$SRC/include/SDL_mixer.h" "$PREFIX/include/SDL2/"
}
