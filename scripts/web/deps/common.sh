# common.sh - helpers the library recipes share (sourced by build-deps.sh).
# A recipe lists its sources and flags; static_lib writes a ninja file for them, so the objects
# build in parallel and a second run after a failure only compiles what is missing.

# Flags every library builds with: optimised, no threads (the page runs without
# SharedArrayBuffer), no warnings from code that is not ours.
WEB_CFLAGS=(-O2 -DNDEBUG -w)

# emcc compiles an object by running clang with the flags `emcc --cflags` prints; calling that
# clang directly spares a Python start for each of several hundred files (a third of the time
# on two cores). The clang is the one emcc itself runs; if it cannot be found, emcc is used.
emcc_clang() {
  local tool=$1 probe=$2 dir clang
  dir=$(mktemp -d)
  echo 'int offroad_probe;' >"$dir/$probe"
  clang=$("$tool" -v -c "$dir/$probe" -o "$dir/probe.o" 2>&1 |
    sed -n 's/^ *"\([^"]*clang[^"]*\)" -target wasm32.*/\1/p' | head -n 1)
  rm -rf "$dir"
  if [ -n "$clang" ] && [ -x "$clang" ]; then
    echo "$clang $("$tool" --cflags)"
  else
    echo "$tool"
  fi
}
WEB_CC=$(emcc_clang emcc probe.c)
WEB_CXX=$(emcc_clang em++ probe.cpp)

# static_lib BUILD_DIR LIB_PATH LANGUAGE "FLAGS" SOURCE... - compiles the sources as LANGUAGE
# (c or c++) with FLAGS into the static library LIB_PATH.
static_lib() {
  local build=$1 lib=$2 cc=$WEB_CC flags=$4
  [ "$3" = c++ ] && cc=$WEB_CXX
  shift 4
  local name ninja objs=() src obj
  name=$(basename "$lib" .a)
  ninja=$build/$name.ninja
  mkdir -p "$build" "$(dirname "$lib")"
  {
    echo "builddir = $build"
    echo "rule cc"
    echo "  command = $cc $flags -MD -MF \$out.d -c \$in -o \$out"
    echo "  depfile = \$out.d"
    echo "  description = $name: \$in"
    echo "rule ar"
    echo "  command = rm -f \$out && emar rcs \$out \$in"
    for src in "$@"; do
      obj=$build/obj/$name/$(echo "${src#"$SRC"/}" | tr '/' '_').o
      objs+=("$obj")
      echo "build $obj: cc $src"
    done
    echo "build $lib: ar ${objs[*]}"
  } >"$ninja"
  ninja -f "$ninja" -j "$JOBS" >>"$LOG" 2>&1
}

# copy_headers FROM TO [find args] - copies the headers under FROM to TO, keeping folders.
copy_headers() {
  local from=$1 to=$2
  shift 2
  mkdir -p "$to"
  (cd "$from" && find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' \) "$@" -print0 |
    xargs -0 -r cp --parents -t "$to")
}
