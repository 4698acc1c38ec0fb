# The store's concurrency test under ThreadSanitizer: only the store and what it
# needs (the data directory, the desktop OSHelper, the log), so the build
# stays small. Used with -DHALCYRA_TSAN=ON, which adds -fsanitize=thread.
pkg_check_modules(TSAN_SQLITE REQUIRED IMPORTED_TARGET sqlite3)

add_library(halcyra_tsan_store STATIC
  ${CMAKE_SOURCE_DIR}/src/app/SQLiteDatabase.cpp
  ${CMAKE_SOURCE_DIR}/src/app/LevelResult.cpp
  ${CMAKE_SOURCE_DIR}/src/app/PendingSaves.cpp
  ${CMAKE_SOURCE_DIR}/src/app/StringFormat.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/DataDirectory.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/desktop/DesktopOSHelper.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/core/Log.cpp)
target_include_directories(halcyra_tsan_store PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(halcyra_tsan_store PUBLIC PkgConfig::TSAN_SQLITE Threads::Threads)
halcyra_warnings(halcyra_tsan_store)

add_executable(halcyra_tsan_tests ${CMAKE_SOURCE_DIR}/tests/app/StoreConcurrency_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/platform/desktop/DataDirectoryConcurrency_test.cpp)
target_include_directories(halcyra_tsan_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(halcyra_tsan_tests PRIVATE halcyra_tsan_store GTest::gtest GTest::gtest_main)
halcyra_warnings(halcyra_tsan_tests)
# A report makes the run fail at once instead of only changing the exit code at the end.
gtest_discover_tests(halcyra_tsan_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
