#!/usr/bin/env bash
# link-flags.sh PREFIX - the compile and link flags that use the libraries build-deps.sh
# installed in PREFIX: include folders laid out as on the desktop, the archives by full path
# (emscripten's ports are not available), WebGL2, and the two JS functions SDL's audio start-up
# needs. Printed on one line.
set -euo pipefail
p=$1
inc="-I$p/include -I$p/include/SDL2 -I$p/include/bullet -I$p/include/imgui"
libs="$p/lib/libimgui.a $p/lib/libSDL2_mixer.a $p/lib/libSDL2.a $p/lib/libBulletDynamics.a"
libs+=" $p/lib/libBulletCollision.a $p/lib/libLinearMath.a $p/lib/libsqlite3.a"
link="-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['\$autoResumeAudioContext','\$dynCall']"
echo "$inc $libs $link"
