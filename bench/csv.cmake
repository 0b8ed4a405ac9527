# bench-csv: CSV export against cat of the catalogue's files, import against
# the rebuild of the same entries' indexes, in one run.
add_executable(bench-csv ${CMAKE_CURRENT_LIST_DIR}/csv_bench.cpp)
target_link_libraries(bench-csv PRIVATE stamps_utility)
set_target_properties(bench-csv PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
