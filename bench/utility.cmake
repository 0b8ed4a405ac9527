# bench-utility: rebuild and check of a large catalogue against reading it
# and sorting its keys in memory, in one run.
add_executable(bench-utility ${CMAKE_CURRENT_LIST_DIR}/utility_bench.cpp)
target_link_libraries(bench-utility PRIVATE stamps_utility)
set_target_properties(bench-utility PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
