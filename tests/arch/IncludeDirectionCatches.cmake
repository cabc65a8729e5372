# Plants one bad include of each kind in a scratch tree and expects the check to fail on it.
set(check ${CMAKE_CURRENT_LIST_DIR}/IncludeDirection.cmake)
set(cases
    "engine/Bad.cpp|#include \"shell/globals.h\""
    "shell/Bad.cpp|#include \"levels/departure/Phase1.h\""
    "levels/departure/Bad.cpp|#include \"levels/ground_service/Phase3.h\""
    "levels/cabin_flight/Bad.cpp|#include \"levels/arrival/Phase6.h\"")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  file(REMOVE_RECURSE ${SCRATCH})
  file(WRITE ${SCRATCH}/${file} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${check} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    message(FATAL_ERROR "the include check let ${file} (${line}) pass")
  endif()
endforeach()
# And the allowed ones pass.
file(REMOVE_RECURSE ${SCRATCH})
file(WRITE ${SCRATCH}/levels/arrival/Ok.cpp "#include \"levels/cabin_flight/BusKit.h\"\n#include \"shell/globals.h\"\n")
file(WRITE ${SCRATCH}/shell/LevelRouting.cpp "#include \"levels/departure/Phase1.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${check} RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${SCRATCH})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the include check refused the allowed includes")
endif()
