# imgui.sh - Dear ImGui for emscripten with its SDL2 and OpenGL 3 backends, the latter for
# WebGL2 (GLSL "#version 300 es"). Headers go to include/imgui and include/imgui/backends as in
# Debian's package; ImGui's bundled stb parts are used (Debian swaps in the system's copy).
DEP_PKG=imgui

dep_build() {
  static_lib "$BUILD" "$PREFIX/lib/libimgui.a" c++ \
    "${WEB_CFLAGS[*]} -DIMGUI_IMPL_OPENGL_ES3 -I$SRC -I$SRC/backends -I$PREFIX/include/SDL2" \
    "$SRC"/imgui.cpp "$SRC"/imgui_draw.cpp "$SRC"/imgui_tables.cpp "$SRC"/imgui_widgets.cpp \
    "$SRC"/imgui_demo.cpp "$SRC"/backends/imgui_impl_sdl.cpp "$SRC"/backends/imgui_impl_opengl3.cpp
  mkdir -p "$PREFIX/include/imgui/backends"
  cp "$SRC"/*.h "$PREFIX/include/imgui/"
  cp "$SRC"/backends/imgui_impl_sdl.h "$SRC"/backends/imgui_impl_opengl3.h \
    "$SRC"/backends/imgui_impl_opengl3_loader.h "$PREFIX/include/imgui/backends/"
}
