# Runs one fuzz target for SECONDS on its seed corpus SEEDS, from a fresh work directory, and
# fails on any finding (libFuzzer exits non-zero on a crash, a sanitizer report, a leak, an
# input slower than the timeout or one that runs out of memory).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/corpus)
execute_process(COMMAND ${FUZZER} ${OPTIONS}
                        -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -print_final_stats=1 -artifact_prefix=${WORK_DIR}/
                        ${WORK_DIR}/corpus ${SEEDS}
                WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(GLOB findings ${WORK_DIR}/crash-* ${WORK_DIR}/leak-* ${WORK_DIR}/timeout-* ${WORK_DIR}/oom-*)
  list(JOIN findings "\n  " findings)
  message(FATAL_ERROR "the fuzzer exited with ${status}; to replay, pass the finding to it:\n  ${findings}")
endif()
