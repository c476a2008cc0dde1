# The checked builds: every library, tool and test compiled alike, so that a fault in any layer
# is caught wherever it is exercised.
#
# OPERATOR_RELIABILITY_SANITIZE: AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer,
# stopping at the first report, with the program's assertions on. On top of the "undefined"
# group, float-cast-overflow: a floating-point value converted to an integer it does not fit is
# undefined, and the guards in platform/numeric exist to keep every such conversion in range.
# Left out on purpose:
#   float-divide-by-zero     an infinity or NaN under IEEE 754 (the types are IEC 559), whose
#                            arithmetic the program relies on; not undefined here. The program's
#                            own division raises its error before it divides by zero.
#   unsigned-integer-overflow, implicit-conversion
#                            well-defined behaviour, not faults; -Wconversion covers the latter
# _GLIBCXX_ASSERTIONS adds the library's own bounds checks (std::array, std::string_view, ...),
# which catch an index fault inside an object where AddressSanitizer sees valid memory.
#
# OPERATOR_RELIABILITY_FUZZ (clang only): the same, plus coverage for libFuzzer, and the targets
# in fuzz/ instead of the tests and benchmarks.

option(OPERATOR_RELIABILITY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(OPERATOR_RELIABILITY_FUZZ "Build the libFuzzer targets of fuzz/ (clang), sanitizers included" OFF)

if(OPERATOR_RELIABILITY_SANITIZE OR OPERATOR_RELIABILITY_FUZZ)
  set(sanitizer_flags -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  # A suppression applies only to a recoverable check (see ubsan.supp): the checks it names.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/ubsan.supp)
  file(STRINGS ${PROJECT_SOURCE_DIR}/ubsan.supp suppressions REGEX "^[a-z-]+:")
  list(TRANSFORM suppressions REPLACE ":.*" "")
  list(REMOVE_DUPLICATES suppressions)
  foreach(check ${suppressions})
    list(APPEND sanitizer_flags -fsanitize-recover=${check})
  endforeach()
  add_compile_options(${sanitizer_flags} -fno-omit-frame-pointer)
  add_link_options(${sanitizer_flags})
  # The assertions too, which the release configurations leave out.
  add_compile_options(-UNDEBUG)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(OPERATOR_RELIABILITY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "OPERATOR_RELIABILITY_FUZZ needs libFuzzer: configure with "
                        "-DCMAKE_CXX_COMPILER=clang++")
  endif()
  # The fuzz targets themselves link with -fsanitize=fuzzer (fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
