# Runs one golden script through the driver and compares its transcript (each command, then its
# answer, and the script's comments among them) with the expected one.
file(MAKE_DIRECTORY ${WORK_DIR})
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
include(${CMAKE_CURRENT_LIST_DIR}/Driver.cmake)
run_driver(INPUT ${SCRIPT} ANSWERS answers COMMAND ${EMULATOR} ${DRIVER} --transcript)
file(WRITE ${WORK_DIR}/actual "${answers}")
execute_process(COMMAND diff -u ${EXPECTED} ${WORK_DIR}/actual
                OUTPUT_VARIABLE difference RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the transcript differs from ${EXPECTED}:\n${difference}")
endif()
