# Runs the text-fit script through the driver and fails for every label or button whose text
# needs more room than the control has on the screen: "extent NAME" answers "ok W H w h", the
# control's size and the least size that shows its whole text, in device pixels.
#   cmake -DDRIVER=... [-DEMULATOR=a|b] -DSCRIPT=... -DWORK_DIR=... -P CheckTextFits.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
execute_process(COMMAND ${EMULATOR} ${DRIVER}
                INPUT_FILE ${SCRIPT}
                OUTPUT_VARIABLE answers
                ERROR_VARIABLE errors
                RESULT_VARIABLE status
                WORKING_DIRECTORY ${WORK_DIR})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the driver exited with ${status}: ${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "the driver wrote to standard error:\n${errors}")
endif()

file(STRINGS ${SCRIPT} commands)
string(REGEX REPLACE "\n$" "" answers "${answers}")
string(REPLACE "\n" ";" answers "${answers}")
list(LENGTH commands command_count)
list(LENGTH answers answer_count)
if(NOT command_count EQUAL answer_count)
  message(FATAL_ERROR "${command_count} commands got ${answer_count} answers:\n${answers}")
endif()

set(cut)
set(measured 0)
math(EXPR last "${command_count} - 1")
foreach(i RANGE ${last})
  list(GET commands ${i} command)
  list(GET answers ${i} answer)
  if(NOT command MATCHES "^extent (.+)$")
    if(NOT answer STREQUAL "ok")
      message(FATAL_ERROR "${command}: ${answer}")
    endif()
    continue()
  endif()
  set(name ${CMAKE_MATCH_1})
  if(NOT answer MATCHES "^ok ([0-9]+) ([0-9]+) ([0-9]+) ([0-9]+)$")
    message(FATAL_ERROR "${command}: ${answer}")
  endif()
  math(EXPR measured "${measured} + 1")
  if(CMAKE_MATCH_3 GREATER CMAKE_MATCH_1 OR CMAKE_MATCH_4 GREATER CMAKE_MATCH_2)
    list(APPEND cut "${name}: ${CMAKE_MATCH_1} x ${CMAKE_MATCH_2} on the screen, its text needs ${CMAKE_MATCH_3} x ${CMAKE_MATCH_4}")
  endif()
endforeach()
if(cut)
  list(JOIN cut "\n  " listed)
  message(FATAL_ERROR "texts cut by their controls:\n  ${listed}")
endif()
message(STATUS "${measured} texts fit their controls")
