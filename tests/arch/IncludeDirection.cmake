# Fails when a source includes against the layering: the engine knows nothing of the game,
# the shell knows the levels only through its routing file, and no level folder includes
# another (arrival may use the bus-scene kit kept in cabin_flight).
# Run as: cmake -DROOT=<source dir> -P IncludeDirection.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(violations "")
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/shell/*.h ${ROOT}/shell/*.cpp
     ${ROOT}/levels/*.h ${ROOT}/levels/*.cpp)
foreach(src ${sources})
  file(STRINGS ${ROOT}/${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    set(bad "")
    if(src MATCHES "^engine/" AND inc MATCHES "^(shell|levels|runner)/")
      set(bad "the engine includes the game")
    elseif(src MATCHES "^shell/" AND inc MATCHES "^levels/" AND NOT src STREQUAL "shell/LevelRouting.cpp")
      set(bad "the shell includes a level outside shell/LevelRouting.cpp")
    elseif(src MATCHES "^levels/([^/]+)/" )
      set(from ${CMAKE_MATCH_1})
      if(inc MATCHES "^levels/([^/]+)/")
        set(to ${CMAKE_MATCH_1})
        if(NOT from STREQUAL to AND NOT (from STREQUAL "arrival" AND to STREQUAL "cabin_flight"))
          set(bad "levels/${from} includes levels/${to}")
        endif()
      endif()
    endif()
    if(bad)
      list(APPEND violations "${src}: #include \"${inc}\": ${bad}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "include direction:\n${text}")
endif()
message(STATUS "include direction: ${ROOT} clean")
