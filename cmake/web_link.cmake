# web_link.cmake - the browser build of `offroad`: link options, the packed game folder and the
# page (web/) beside it in the build tree, ready to be served as it is.
#
#   offroad.js / offroad.wasm  the game       offroad.data  scenes/, settings/, fonts/
#   index.html, offroad-page.js, sw.js, manifest.webmanifest, icons/  the page (web/)

# No C++ exceptions: emscripten's main loop keeps the stack of the windowed run (the engine, the
# services, the window) only when no exception handler lies between main() and the loop, as
# each one frees the stack below it while the loop's start unwinds. The packed scene and
# settings files are the checked ones (`offroad --check` in the tests), so the parse faults
# the desktop reports through exceptions do not arise; a throw would stop the game, which the
# page then reports.
target_compile_options(offroad PRIVATE -Wno-deprecated-experimental-coroutine)
foreach(target IN LISTS OFFROAD_LAYER_TARGETS)
  target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
endforeach()

# The game folder, packed at the root of the page's file system (SDL's base path there).
set(web_pack "")
foreach(folder scenes settings)
  list(APPEND web_pack "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/${folder}@/${folder}")
endforeach()
if(EXISTS ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf)
  list(APPEND web_pack "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf@/fonts/DejaVuSans.ttf")
endif()
if(EXISTS ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf)
  list(APPEND web_pack "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
endif()

target_link_options(offroad PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # The renderer and the UI use WebGL 2's core alone; enabling every extension the browser offers
  # (one call each to the GPU process) only slows the context's creation.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web
  # The mixer opens audio through these; the page resumes the audio context on the first touch.
  # A file, as their names start with a dollar, which the build tools would take for their own.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_funcs.json
  # main, the heap for the page's hook (page_bridge.h), and two byte-order helpers the C
  # library's socket layer (pulled in by SDL) needs but leaves out.
  -sEXPORTED_FUNCTIONS=@${CMAKE_SOURCE_DIR}/cmake/web_exports.json
  # The drawing buffer's pixel ratio is the page's (a cap on the device's).
  --js-library ${CMAKE_SOURCE_DIR}/cmake/web_pixel_ratio.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  ${web_pack})
set_target_properties(offroad PROPERTIES SUFFIX ".js")
set_property(TARGET offroad APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/scenes ${CMAKE_SOURCE_DIR}/settings ${CMAKE_SOURCE_DIR}/cmake/web_pixel_ratio.js)

# The page: copied as it is, the icons drawn by tools/web/make_icons.py.
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(web_page_outputs "")
foreach(file IN LISTS web_page_files)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${file})
  list(APPEND web_page_outputs ${CMAKE_BINARY_DIR}/${name})
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(web_icons ${CMAKE_BINARY_DIR}/icons/icon-192.png ${CMAKE_BINARY_DIR}/icons/icon-512.png
              ${CMAKE_BINARY_DIR}/icons/icon-maskable-512.png)
add_custom_command(OUTPUT ${web_icons}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/make_icons.py ${CMAKE_BINARY_DIR}/icons
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/make_icons.py
  COMMENT "Drawing the home-screen icons")
add_custom_target(offroad_page ALL DEPENDS ${web_page_outputs} ${web_icons})
