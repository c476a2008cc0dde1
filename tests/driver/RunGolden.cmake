# Runs one golden script through the driver and compares its answers with the expected ones.
file(MAKE_DIRECTORY ${WORK_DIR})
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
include(${CMAKE_CURRENT_LIST_DIR}/Driver.cmake)
run_driver(INPUT ${SCRIPT} ANSWERS answers COMMAND ${EMULATOR} ${DRIVER})
file(WRITE ${WORK_DIR}/actual "${answers}")
execute_process(COMMAND diff -u ${EXPECTED} ${WORK_DIR}/actual
                OUTPUT_VARIABLE difference RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "answers differ from ${EXPECTED}:\n${difference}")
endif()
