# Regenerates the game's scenes with tools/scenes/build_scenes.py into WORK_DIR and compares
# them byte for byte with scenes/: a scene file edited by hand, or an authoring script changed
# without rewriting scenes/, fails here with the names of the files that differ.
#   cmake -DPYTHON=python3 -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch> -P check_scenes.cmake
cmake_minimum_required(VERSION 3.25)
set(out ${WORK_DIR}/scenes)
file(REMOVE_RECURSE ${out})
file(MAKE_DIRECTORY ${out})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
          ${PYTHON} ${SOURCE_DIR}/tools/scenes/build_scenes.py ${out}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tools/scenes/build_scenes.py failed (${rc}):\n${err}")
endif()

file(GLOB_RECURSE want RELATIVE ${out} ${out}/*)
file(GLOB_RECURSE have RELATIVE ${SOURCE_DIR}/scenes ${SOURCE_DIR}/scenes/*)
set(problems "")
foreach(f ${want})
  if(NOT f IN_LIST have)
    list(APPEND problems "scenes/${f}: written by the script, missing from scenes/")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${out}/${f} ${SOURCE_DIR}/scenes/${f}
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      list(APPEND problems "scenes/${f}: differs from what the script writes")
    endif()
  endif()
endforeach()
foreach(f ${have})
  if(NOT f IN_LIST want)
    list(APPEND problems "scenes/${f}: not written by the script")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "scenes/ is not what tools/scenes/build_scenes.py writes "
                      "(run python3 tools/scenes/build_scenes.py to rewrite it):\n  ${text}")
endif()
file(REMOVE_RECURSE ${out})
