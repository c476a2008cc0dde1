# WebAssembly with Debian's Emscripten, run under Node: Emscripten's own platform file, with C++
# exceptions on (its default is off, which would end the program at the first throw), the host's
# files reachable (the driver's raster commands write PPM files), memory that may grow (the
# tests read mebibyte texts), and Node 20 told not to load its fetch, which Emscripten's
# start-up code of this version trips over.
set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten CACHE PATH "Emscripten's installation")
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1")
find_program(NODE_EXECUTABLE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${NODE_EXECUTABLE};--no-experimental-fetch" CACHE STRING
    "Node, for the WebAssembly tests" FORCE)
