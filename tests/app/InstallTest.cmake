# Installs the build into PREFIX, checks every installed piece is where a desktop expects it, and runs the
# installed program headless for a few frames with a screenshot.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(piece bin/gearsaw share/gearsaw/assets/scenes/Main.json share/gearsaw/assets/config/GameConfig.json
              share/applications/gearsaw.desktop share/icons/hicolor/scalable/apps/gearsaw.svg)
  if(NOT EXISTS ${PREFIX}/${piece})
    message(FATAL_ERROR "not installed: ${piece}")
  endif()
endforeach()
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${PREFIX}/bin/gearsaw --headless --frames 5 --data-dir ${PREFIX}/data
                        --screenshot ${PREFIX}/shot.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed gearsaw failed (${rc}):\n${out}\n${err}")
endif()
if(NOT EXISTS ${PREFIX}/shot.png)
  message(FATAL_ERROR "the installed gearsaw wrote no screenshot")
endif()
# The assets it read were the installed ones, not the source tree's: without an installed level it refuses to start.
file(REMOVE ${PREFIX}/share/gearsaw/assets/levels/Level01.json)
execute_process(COMMAND ${PREFIX}/bin/gearsaw --headless --frames 5 --data-dir ${PREFIX}/data
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "Level01")
  message(FATAL_ERROR "the installed gearsaw did not read its installed assets (${rc}): ${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
