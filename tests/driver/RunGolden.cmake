# Runs one golden script through the driver and compares its answers with the expected ones.
file(MAKE_DIRECTORY ${WORK_DIR})
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
execute_process(COMMAND ${EMULATOR} ${DRIVER}
                INPUT_FILE ${SCRIPT}
                OUTPUT_FILE ${WORK_DIR}/actual
                ERROR_VARIABLE errors
                RESULT_VARIABLE status
                WORKING_DIRECTORY ${WORK_DIR})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the driver exited with ${status}: ${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "the driver wrote to standard error:\n${errors}")
endif()
execute_process(COMMAND diff -u ${EXPECTED} ${WORK_DIR}/actual
                OUTPUT_VARIABLE difference RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "answers differ from ${EXPECTED}:\n${difference}")
endif()
