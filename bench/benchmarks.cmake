# operator-reliability-bench: the calculation and the conversions, with Google Benchmark. It
# counts heap allocations through the replaced operator new of tests/support.
find_package(benchmark REQUIRED)

add_executable(operator-reliability-bench
    ${CMAKE_CURRENT_LIST_DIR}/CurveBenchmarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConversionBenchmarks.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
target_include_directories(operator-reliability-bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(operator-reliability-bench
    PRIVATE model platform_numeric benchmark::benchmark_main project_warnings)
