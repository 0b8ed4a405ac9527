# bench-search: the sequential search against cat reading the same files.
add_executable(bench-search ${CMAKE_CURRENT_LIST_DIR}/search_bench.cpp)
target_link_libraries(bench-search PRIVATE stamps_program)
set_target_properties(bench-search PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
