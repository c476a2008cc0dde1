# Fails when a source includes anything but its own layer and the layers below it, or when code
# outside a backend folder of platform/controls includes a toolkit's header: Qt, the Win32 API or
# Emscripten. The layers, from the bottom:
#   platform/numeric   platform/canvas   platform/controls (its neutral headers)   model   chart
#   ui   tools
# where canvas stands beside numeric rather than on it, model needs only numeric, and a backend
# folder of platform/controls sees the neutral controls and nothing of another backend. The
# program's own layers and tools are written against the neutral headers; only
# platform/controls/<backend>/ may talk to a toolkit. Tests, benchmarks and fuzz targets may reach
# any layer, and a backend's toolkit, on purpose, and are not looked at.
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
# The project's own folders each layer may include from, its own among them.
set(below_platform/numeric platform/numeric)
set(below_platform/canvas platform/canvas)
set(below_platform/controls platform/controls platform/canvas platform/numeric)
set(below_model model platform/numeric)
set(below_chart chart model platform/canvas platform/numeric)
set(below_ui ui chart model platform/controls platform/canvas platform/numeric)
set(below_tools tools ui chart model platform/controls platform/canvas platform/numeric)
set(project_include "#[ \t]*include[ \t]*\"([a-z_]+(/[a-z_]+)?)/")
foreach(source ${sources})
  string(REGEX MATCH "^(platform/[a-z]+|[a-z]+)" layer ${source})
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "${project_include}")
  foreach(line ${lines})
    string(REGEX MATCH "\"[^\"]+\"" included "${line}")
    string(REGEX REPLACE "^\"|\"$" "" included "${included}")
    set(allowed OFF)
    foreach(folder ${below_${layer}})
      if(included MATCHES "^${folder}/")
        set(allowed ON)
      endif()
    endforeach()
    # A backend's own headers, for its own folder only.
    foreach(backend ${backends})
      if(included MATCHES "^platform/controls/${backend}/" AND NOT source MATCHES "^platform/controls/${backend}/")
        set(allowed OFF)
      endif()
    endforeach()
    if(NOT allowed)
      list(APPEND offenders "${source}: ${line} (a ${layer} source includes from above or beside its layer)")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "includes that cross the layers:\n  ${listed}")
endif()
message(STATUS "${checked} sources outside the backend folders include no toolkit header, and every source includes only down its layers")
