# operator-reliability-bench: the calculation, the plot, the conversions and the whole calculate
# command on the offscreen window, with Google Benchmark. It counts heap allocations through the
# replaced operator new of tests/support, and has a main of its own that starts the toolkit.
find_package(benchmark REQUIRED)

add_executable(operator-reliability-bench
    ${CMAKE_CURRENT_LIST_DIR}/CurveBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChartBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConversionBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExtendedBenchmarks.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
target_include_directories(operator-reliability-bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(operator-reliability-bench
    PRIVATE chart model platform_numeric benchmark::benchmark project_warnings)
# Without a window on this machine, Google Benchmark's own main.
if(OPERATOR_RELIABILITY_DESKTOP)
  target_sources(operator-reliability-bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BenchMain.cpp
                                                    ${CMAKE_CURRENT_LIST_DIR}/WindowBenchmarks.cpp)
  target_link_libraries(operator-reliability-bench PRIVATE main_window_session)
else()
  target_link_libraries(operator-reliability-bench PRIVATE benchmark::benchmark_main)
endif()
