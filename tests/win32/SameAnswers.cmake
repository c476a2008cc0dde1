# Runs one script through the Linux build's driver and through the Windows one under Wine, in the
# same locale, and fails where their answers differ: the Win32 window must answer every command
# as the Qt one does. The one exception is "extent", whose sizes are each toolkit's own text
# layout: there both must answer "ok W H w h". @WORK_DIR@ in the script stands for the work
# folder, so that both drivers write and read the same files.
#   cmake -DLINUX_DRIVER=... -DWINDOWS_DRIVER=... -DEMULATOR=a|b -DSCRIPT=... -DWORK_DIR=... -P SameAnswers.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
configure_file(${SCRIPT} ${WORK_DIR}/script @ONLY)

include(${CMAKE_CURRENT_LIST_DIR}/../driver/Driver.cmake)
# Each driver from a folder without the other's picture.
function(answers_of name)
  file(REMOVE ${WORK_DIR}/saved.png)
  run_driver(INPUT ${WORK_DIR}/script ANSWERS answers NAME ${name} COMMAND ${ARGN})
  file(WRITE ${WORK_DIR}/${name}.answers "${answers}")
endfunction()
answers_of(linux ${LINUX_DRIVER})
answers_of(windows ${EMULATOR} ${WINDOWS_DRIVER})

# Lines of the answers, with "extent" answers reduced to their form. An answer's lines are kept
# as they are, empty ones too: a list of them would lose those.
file(STRINGS ${WORK_DIR}/script commands)
foreach(name linux windows)
  file(READ ${WORK_DIR}/${name}.answers text)
  # Each match takes the line end before the next line: answers in a row need another pass.
  set(text "\n${text}")
  set(before "")
  while(NOT text STREQUAL before)
    set(before "${text}")
    string(REGEX REPLACE "\nok [0-9]+ [0-9]+ [0-9]+ [0-9]+\n" "\nok W H w h\n" text "${text}")
  endwhile()
  set(${name} "${text}")
  file(WRITE ${WORK_DIR}/${name}.compared "${text}")
endforeach()
if(NOT linux STREQUAL windows)
  execute_process(COMMAND diff -u ${WORK_DIR}/linux.compared ${WORK_DIR}/windows.compared OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "the Windows driver answers otherwise than the Linux one:\n${difference}")
endif()
string(REGEX MATCHALL "\n" lines "${linux}")
list(LENGTH lines line_count)
list(LENGTH commands command_count)
message(STATUS "${command_count} commands, ${line_count} answer lines, the same on both")
