# Numbers of a mebibyte of digits, refused or read: the driver reads them in time linear in the
# text, so this ends long before its timeout even under the sanitizers or an emulator.
file(MAKE_DIRECTORY ${WORK_DIR})
set(mebibyte 1048576)
string(REPEAT "9" ${mebibyte} nines)
string(REPEAT "0" ${mebibyte} zeros)
# 2^20 hexadecimal zeros after a digit are 2^22 bits.
math(EXPR bits "4 * ${mebibyte}")
math(EXPR bits_and_one "${bits} + 4")
math(EXPR digits_and_one "${mebibyte} + 1")
set(commands
    "curve 1 2 ${nines}"
    "format ${nines}"
    "format 0.${zeros}1e${digits_and_one}"
    "format 1${zeros}e-${mebibyte}"
    "format 0x1${zeros}p-${bits}"
    "format 0x0.${zeros}1p+${bits_and_one}"
    "format -0x${nines}p0")
set(expected
    "error Usage not a double: ${nines}"
    "error Usage not a double: ${nines}"
    "ok 1"
    "ok 1"
    "ok 1"
    "ok 1"
    "error Usage not a double: -0x${nines}p0")
string(REPLACE ";" "\n" commands "${commands}")
string(REPLACE ";" "\n" expected "${expected}")
file(WRITE ${WORK_DIR}/commands "${commands}\n")
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
include(${CMAKE_CURRENT_LIST_DIR}/Driver.cmake)
run_driver(INPUT ${WORK_DIR}/commands ANSWERS answers COMMAND ${EMULATOR} ${DRIVER})
if(NOT answers STREQUAL "${expected}\n")
  string(REPLACE "\n" ";" lines "${answers}")
  set(shortened "")
  foreach(line IN LISTS lines)
    string(SUBSTRING "${line}" 0 60 start)
    string(APPEND shortened "${start}\n")
  endforeach()
  message(FATAL_ERROR "the driver answered, each line cut at 60 characters:\n${shortened}")
endif()
