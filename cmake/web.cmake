# web.cmake - the browser build's libraries: the same target names the desktop build finds with
# find_package, made here from the emscripten builds in OFFROAD_WEB_PREFIX
# (scripts/web/build-deps.sh) and, for the header-only ones, the host's headers.
#
# emscripten's own ports are never used (their cache is not downloaded): every archive is
# linked by its full path.

set(OFFROAD_WEB_PREFIX "${CMAKE_SOURCE_DIR}/.cache/web/prefix" CACHE PATH
    "Folder holding include/ and lib/ of the libraries built for emscripten")
if(NOT IS_DIRECTORY "${OFFROAD_WEB_PREFIX}/lib")
  message(FATAL_ERROR "OFFROAD_WEB_PREFIX=${OFFROAD_WEB_PREFIX} has no lib/ folder: build the web libraries first "
                      "(bash scripts/setup.sh --web), or pass -DOFFROAD_WEB_PREFIX=<prefix>")
endif()
set(web_include "${OFFROAD_WEB_PREFIX}/include")
set(web_lib "${OFFROAD_WEB_PREFIX}/lib")

# One archive of the prefix, by any of its usual names; a missing one stops the configure.
function(offroad_web_archive out)
  foreach(name IN LISTS ARGN)
    if(EXISTS "${web_lib}/${name}")
      set(${out} "${web_lib}/${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${web_lib} holds none of ${ARGN}")
endfunction()

function(offroad_web_target target)
  cmake_parse_arguments(arg "" "" "ARCHIVES;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDES)
    target_include_directories(${target} SYSTEM INTERFACE ${arg_INCLUDES})
  endif()
  if(arg_ARCHIVES)
    target_link_libraries(${target} INTERFACE ${arg_ARCHIVES})
  endif()
endfunction()

offroad_web_archive(sdl2_a libSDL2.a)
offroad_web_archive(mixer_a libSDL2_mixer.a)
offroad_web_archive(sqlite_a libsqlite3.a)
offroad_web_archive(dynamics_a libBulletDynamics.a)
offroad_web_archive(collision_a libBulletCollision.a)
offroad_web_archive(linear_a libLinearMath.a)
offroad_web_archive(imgui_a libimgui.a)

set(sdl_include "${web_include}/SDL2")
offroad_web_target(SDL2::SDL2 ARCHIVES ${sdl2_a} INCLUDES ${sdl_include} ${web_include})
offroad_web_target(PkgConfig::SDL2_MIXER ARCHIVES ${mixer_a} INCLUDES ${sdl_include})
offroad_web_target(SQLite::SQLite3 ARCHIVES ${sqlite_a} INCLUDES ${web_include})
set(bullet_include "${web_include}")
if(IS_DIRECTORY "${web_include}/bullet")
  set(bullet_include "${web_include}/bullet")
endif()
offroad_web_target(PkgConfig::BULLET ARCHIVES ${dynamics_a} ${collision_a} ${linear_a} INCLUDES ${bullet_include})
set(imgui_include "${web_include}")
if(IS_DIRECTORY "${web_include}/imgui")
  set(imgui_include "${web_include}/imgui")
endif()
offroad_web_target(PkgConfig::IMGUI ARCHIVES ${imgui_a} INCLUDES ${imgui_include})
# GL, threads: emscripten's own (WebGL 2 through -sMAX_WEBGL_VERSION=2; no threads).
offroad_web_target(OpenGL::GL)
offroad_web_target(Threads::Threads)

# Header-only libraries: the prefix's copy if it has one, else the host's folder of each alone
# (never the whole of /usr/include, whose C library headers are not emscripten's).
set(OFFROAD_WEB_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
function(offroad_web_headers target folder)
  if(IS_DIRECTORY "${web_include}/${folder}")
    offroad_web_target(${target} INCLUDES ${web_include})
    return()
  endif()
  set(host "/usr/include/${folder}")
  if(NOT IS_DIRECTORY "${host}")
    message(FATAL_ERROR "${folder}/ is in neither ${web_include} nor /usr/include (scripts/setup.sh installs it)")
  endif()
  string(MAKE_C_IDENTIFIER "${target}" id)
  file(MAKE_DIRECTORY "${OFFROAD_WEB_HOST_HEADERS}/${id}")
  file(CREATE_LINK "${host}" "${OFFROAD_WEB_HOST_HEADERS}/${id}/${folder}" SYMBOLIC)
  offroad_web_target(${target} INCLUDES "${OFFROAD_WEB_HOST_HEADERS}/${id}")
endfunction()
offroad_web_headers(nlohmann_json::nlohmann_json nlohmann)
offroad_web_headers(glm::glm glm)
offroad_web_headers(CLI11::CLI11 CLI)
offroad_web_headers(offroad::stb stb)
# The code includes <stb_image_write.h>, from inside the stb folder.
get_target_property(stb_dir offroad::stb INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(offroad::stb SYSTEM INTERFACE ${stb_dir}/stb)
