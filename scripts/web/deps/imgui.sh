# imgui.sh - Dear ImGui for emscripten, its core only: the game reads SDL's events and draws
# ImGui's lists with its own GL renderer, so no backend is built. Headers go to include/imgui as
# in Debian's package; ImGui's bundled stb parts are used (Debian swaps in the system's copy).
DEP_PKG=imgui

dep_build() {
  static_lib "$BUILD" "$PREFIX/lib/libimgui.a" c++ \
    "${WEB_CFLAGS[*]} -I$SRC" \
    "$SRC"/imgui.cpp "$SRC"/imgui_draw.cpp "$SRC"/imgui_tables.cpp "$SRC"/imgui_widgets.cpp \
    "$SRC"/imgui_demo.cpp
  rm -rf "$PREFIX/include/imgui/backends"
  mkdir -p "$PREFIX/include/imgui"
  cp "$SRC"/*.h "$PREFIX/include/imgui/"
}
