# Tests of the generated resources: every picture, font and sound the game's
# code names exists in every resource directory, fonts parse and cover
# printable ASCII, sounds decode with sensible lengths, pictures keep the
# screen classes' size ratio, and regenerating gives the same bytes.
if(NOT TARGET resources)
  return()
endif()

file(GLOB HALCYRA_RESOURCE_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/resources/*.cpp)
if(NOT HALCYRA_RESOURCE_TEST_SOURCES)
  return()
endif()

pkg_check_modules(HALCYRA_RESOURCE_TEST_DEPS REQUIRED IMPORTED_TARGET cairo sndfile)
add_executable(halcyra_resource_tests ${HALCYRA_RESOURCE_TEST_SOURCES})
target_include_directories(halcyra_resource_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(halcyra_resource_tests PRIVATE
  PkgConfig::HALCYRA_RESOURCE_TEST_DEPS GTest::gtest GTest::gtest_main)
target_compile_definitions(halcyra_resource_tests PRIVATE
  HALCYRA_TEST_RESOURCES_DIR="${HALCYRA_RESOURCES_DIR}"
  HALCYRA_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  HALCYRA_ASSETGEN_BINARY="$<TARGET_FILE:assetgen>")
add_dependencies(halcyra_resource_tests resources)
halcyra_warnings(halcyra_resource_tests)
gtest_discover_tests(halcyra_resource_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS resources)
