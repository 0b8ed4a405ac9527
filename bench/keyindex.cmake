# bench-keyindex: KeyIndex against SQLite on the same keys, in one process.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KEYINDEX_BENCH_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
add_executable(bench-keyindex ${CMAKE_CURRENT_LIST_DIR}/keyindex_bench.cpp)
target_link_libraries(bench-keyindex PRIVATE stamps_keyindex PkgConfig::KEYINDEX_BENCH_SQLITE)
set_target_properties(bench-keyindex PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
