# sqlite3.sh - SQLite for emscripten. Debian ships the full source tree; its amalgamation
# (sqlite3.c) is made on the host by its plain makefile (no configure run; it needs tclsh) and
# compiled as one file. Single-threaded, no extension loading: the page has neither threads nor dlopen.
DEP_PKG=sqlite3

dep_build() {
  local host=$BUILD/host
  if [ ! -f "$host/sqlite3.c" ]; then
    command -v tclsh >/dev/null || { echo "sqlite3: tclsh is needed to make the amalgamation (apt-get install tcl)" >>"$LOG"; return 1; }
    mkdir -p "$host"
    make -C "$host" -f "$SRC/Makefile.linux-gcc" -j "$JOBS" TOP="$SRC" sqlite3.c >>"$LOG" 2>&1
  fi
  static_lib "$BUILD" "$PREFIX/lib/libsqlite3.a" c \
    "${WEB_CFLAGS[*]} -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0" \
    "$host/sqlite3.c"
  mkdir -p "$PREFIX/include"
  cp "$host/sqlite3.h" "$SRC/src/sqlite3ext.h" "$PREFIX/include/"
}
