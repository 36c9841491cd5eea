# build_speed.cmake - how our trees compile and link fast on a small machine (CI has two cores
# and no compiler cache), without changing what is built or tested.
#
#  - Unity builds: each target's sources are compiled a batch at a time, so the big headers
#    (the standard library, nlohmann/json, gtest, glm, Bullet) are parsed once a batch, not once
#    a file. Sources of one batch share a translation unit: two file-local helpers of the same
#    name in one target fail to compile, loudly; give one a more precise name.
#    -DOFFROAD_UNITY=OFF compiles file by file (quicker rebuilds of a single file).
#  - lld links when the compiler can use it (scripts/setup.sh installs it); otherwise the
#    system's default linker.
#  - The release tree keeps line tables only (-g1): backtraces and profilers still name each
#    function, file and line, and the objects are a fraction of the size. The Debug (sanitizer)
#    tree keeps full debug info for the debugger, and is optimised for debugging (-Og, below).
include_guard(GLOBAL)
include(CheckLinkerFlag)

option(OFFROAD_UNITY "Compile each target's sources in batches (unity build)" ON)
set(OFFROAD_UNITY_BATCH 16 CACHE STRING "Sources in one unity batch")
if(OFFROAD_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${OFFROAD_UNITY_BATCH})
endif()

option(OFFROAD_LLD "Link with lld when the compiler accepts it" ON)
if(OFFROAD_LLD AND NOT EMSCRIPTEN)  # the browser build has its own linker
  check_linker_flag(CXX "-fuse-ld=lld" OFFROAD_HAVE_LLD)
  if(OFFROAD_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

string(REPLACE "-g " "-g1 " CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO} ")
string(STRIP "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}" CMAKE_CXX_FLAGS_RELWITHDEBINFO)

# The sanitizer tree at -Og: its tests run four times as fast as at -O0 (as fast as at -O1, which
# compiles three times as slowly), every check stays, and with frame pointers and no sibling calls
# each report still shows the whole stack with file and line.
set(OFFROAD_SANITIZE_OPTIMIZE "-Og" CACHE STRING "Optimisation of the sanitizer tree (-O0 for a debugger's view)")
if(OFFROAD_SANITIZE AND OFFROAD_SANITIZE_OPTIMIZE)
  add_compile_options(${OFFROAD_SANITIZE_OPTIMIZE} -fno-optimize-sibling-calls)
endif()
