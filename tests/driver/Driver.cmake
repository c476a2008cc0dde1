# Included by the scripts that run the driver as a test (cmake -P): one way to run it and to fail.
#
#   run_driver(INPUT <file of commands> ANSWERS <variable> [NAME <which driver>] COMMAND <emulator and driver>...)
#
# Runs the driver in WORK_DIR on the commands, its answers into the variable. A driver that exits
# other than 0, or writes anything to standard error, fails the test with what it wrote: a clean
# terminal is part of what is tested.
function(run_driver)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "INPUT;ANSWERS;NAME" "COMMAND")
  set(which "the driver")
  if(ARG_NAME)
    set(which "the ${ARG_NAME} driver")
  endif()
  execute_process(COMMAND ${ARG_COMMAND}
                  INPUT_FILE ${ARG_INPUT}
                  OUTPUT_VARIABLE answers
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE status
                  WORKING_DIRECTORY ${WORK_DIR})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${which} exited with ${status}: ${errors}")
  endif()
  if(NOT errors STREQUAL "")
    message(FATAL_ERROR "${which} wrote to standard error:\n${errors}")
  endif()
  set(${ARG_ANSWERS} "${answers}" PARENT_SCOPE)
endfunction()
