# Fails when code outside a backend folder of platform/controls includes a toolkit's header: Qt,
# the Win32 API or Emscripten. The program's own layers and tools are written against the
# neutral headers; only platform/controls/<backend>/ may talk to a toolkit. Tests, benchmarks
# and fuzz targets of one backend may reach its toolkit on purpose and are not looked at.
#   cmake -DSOURCE_DIR=<project> -P LayersCheck.cmake
set(toolkit_include "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]+|qt[a-z]*/|windows\\.h|commctrl\\.h|emscripten)")
set(backends qt win32 web)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
     ${SOURCE_DIR}/model/*.h ${SOURCE_DIR}/model/*.cpp
     ${SOURCE_DIR}/chart/*.h ${SOURCE_DIR}/chart/*.cpp
     ${SOURCE_DIR}/ui/*.h ${SOURCE_DIR}/ui/*.cpp
     ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp)
set(offenders)
set(checked 0)
foreach(source ${sources})
  set(in_backend OFF)
  foreach(backend ${backends})
    if(source MATCHES "^platform/controls/${backend}/")
      set(in_backend ON)
    endif()
  endforeach()
  if(in_backend)
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "${toolkit_include}")
  foreach(line ${lines})
    list(APPEND offenders "${source}: ${line}")
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "a toolkit's header outside a backend folder:\n  ${listed}")
endif()
message(STATUS "${checked} sources outside the backend folders include no toolkit header")
