# The levels: the level model library and its tools (levelcheck, levelc), the
# shipped content installed into the resources folder, and their tests.

file(GLOB HALCYRA_LEVELMODEL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/levelmodel/*.cpp)
add_library(halcyra_levelmodel STATIC ${HALCYRA_LEVELMODEL_SOURCES})
target_include_directories(halcyra_levelmodel PUBLIC ${CMAKE_SOURCE_DIR}/tools/levelmodel)
# The checker reads a file through the game's own reader (its bounds, no DTD,
# the attribute values), so it judges it as the game does.
target_link_libraries(halcyra_levelmodel PUBLIC halcyra_levelformat)
# The game's vocabulary (modes, the three atoms, angles, design points per
# metre) is header-only constants the tools share.
halcyra_layer_includes(halcyra_levelmodel PUBLIC app engine)
halcyra_warnings(halcyra_levelmodel)

add_executable(levelcheck ${CMAKE_SOURCE_DIR}/tools/levelcheck/main.cpp)
target_link_libraries(levelcheck PRIVATE halcyra_levelmodel)
halcyra_warnings(levelcheck)

file(GLOB HALCYRA_LEVELC_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/levelc/*.cpp)
if(HALCYRA_LEVELC_SOURCES)
  add_executable(levelc ${HALCYRA_LEVELC_SOURCES})
  target_link_libraries(levelc PRIVATE halcyra_levelmodel)
  halcyra_warnings(levelc)
endif()

# ---- the shipped content, copied next to the generated resources -----------
set(HALCYRA_CONTENT_DIR ${CMAKE_SOURCE_DIR}/content)
file(GLOB_RECURSE HALCYRA_LEVEL_FILES CONFIGURE_DEPENDS ${HALCYRA_CONTENT_DIR}/Adventures/*.xml)
list(SORT HALCYRA_LEVEL_FILES)
set(HALCYRA_CONTENT_STAMP ${CMAKE_BINARY_DIR}/content.stamp)
add_custom_command(
  OUTPUT ${HALCYRA_CONTENT_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HALCYRA_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${HALCYRA_RESOURCES_DIR}/Adventures
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${HALCYRA_CONTENT_DIR}/Adventures ${HALCYRA_RESOURCES_DIR}/Adventures
  COMMAND ${CMAKE_COMMAND} -E copy ${HALCYRA_CONTENT_DIR}/Adventures.plist ${HALCYRA_RESOURCES_DIR}/Adventures.plist
  COMMAND ${CMAKE_COMMAND} -E touch ${HALCYRA_CONTENT_STAMP}
  DEPENDS ${HALCYRA_LEVEL_FILES} ${HALCYRA_CONTENT_DIR}/Adventures.plist
  COMMENT "Installing the levels and the zone table into ${HALCYRA_RESOURCES_DIR}"
  VERBATIM)
add_custom_target(content ALL DEPENDS ${HALCYRA_CONTENT_STAMP})
if(TARGET halcyra_host)
  add_dependencies(halcyra_host content)
endif()

# ---- tests ---------------------------------------------------------------------
# Every shipped level part passes the checker, pictures included.
add_test(NAME levelcheck.content
  COMMAND levelcheck --resources ${HALCYRA_RESOURCES_DIR} ${HALCYRA_LEVEL_FILES})
set_tests_properties(levelcheck.content PROPERTIES LABELS content)

file(GLOB HALCYRA_CONTENT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/content/*.cpp)
if(HALCYRA_CONTENT_TEST_SOURCES)
  add_executable(halcyra_content_tests ${HALCYRA_CONTENT_TEST_SOURCES})
  target_include_directories(halcyra_content_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  pkg_check_modules(CONTENT_TEST_DEPS REQUIRED IMPORTED_TARGET sqlite3)
  target_link_libraries(halcyra_content_tests PRIVATE halcyra_levelmodel PkgConfig::CONTENT_TEST_DEPS
    GTest::gtest GTest::gtest_main)
  # The replays run the real game on the installed content.
  target_compile_definitions(halcyra_content_tests PRIVATE
    HALCYRA_CONTENT_DIR="${HALCYRA_CONTENT_DIR}"
    HALCYRA_RESOURCES_DIR="${HALCYRA_RESOURCES_DIR}"
    HALCYRA_LEVELCHECK_BINARY="$<TARGET_FILE:levelcheck>"
    HALCYRA_LEVELC_BINARY="$<TARGET_FILE:levelc>"
    HALCYRA_LEVELPLAN_BINARY="$<TARGET_FILE:levelplan>"
    HALCYRA_GAME_BINARY="$<TARGET_FILE:halcyra_host>"
    HALCYRA_HOST_BINARY="$<TARGET_FILE:halcyra_host>")
  # Under the sanitizers only a fixed sample of the replays plays (.ci/run's time budget).
  if(HALCYRA_SANITIZE)
    target_compile_definitions(halcyra_content_tests PRIVATE HALCYRA_REPLAY_SAMPLE)
  endif()
  add_dependencies(halcyra_content_tests levelcheck levelc levelplan halcyra_host content)
  if(TARGET resources)
    add_dependencies(halcyra_content_tests resources)
  endif()
  halcyra_warnings(halcyra_content_tests)
  # The replay tests come from the files in content/replays/, listed when
  # ctest runs; ctest lists them again only when the test binary is newer
  # than its list, so a replay added or changed rebuilds the replay test.
  file(GLOB HALCYRA_REPLAY_FILES CONFIGURE_DEPENDS ${HALCYRA_CONTENT_DIR}/replays/*.txt)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/tests/content/ReplayTest.cpp APPEND PROPERTY OBJECT_DEPENDS
    ${HALCYRA_REPLAY_FILES})
  gtest_discover_tests(halcyra_content_tests DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS content ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()

# ---- the plan sheet of the levels (review) -------------------------------------
pkg_check_modules(LEVELSHEET_DEPS IMPORTED_TARGET cairo)
if(LEVELSHEET_DEPS_FOUND)
  add_executable(levelsheet ${CMAKE_SOURCE_DIR}/tools/levelsheet/main.cpp)
  target_link_libraries(levelsheet PRIVATE halcyra_levelmodel PkgConfig::LEVELSHEET_DEPS)
  halcyra_warnings(levelsheet)
  # `cmake --build build --target level_sheets`: one contact sheet per zone of
  # the game's first frame of every level, in <build>/level-sheets/.
  set(HALCYRA_SHEET_COMMANDS)
  foreach(zone 1 2 3 4)
    file(GLOB zone_files CONFIGURE_DEPENDS ${HALCYRA_CONTENT_DIR}/Adventures/${zone}/*.xml)
    if(NOT zone_files)
      continue()
    endif()
    list(SORT zone_files COMPARE NATURAL)
    list(APPEND HALCYRA_SHEET_COMMANDS
      COMMAND levelsheet --resources ${HALCYRA_RESOURCES_DIR} --game $<TARGET_FILE:halcyra_host>
              ${CMAKE_BINARY_DIR}/level-sheets/zone${zone}.png "Zone ${zone}" ${zone_files})
  endforeach()
  add_custom_target(level_sheets
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/level-sheets
    ${HALCYRA_SHEET_COMMANDS}
    DEPENDS levelsheet halcyra_host content
    COMMENT "Drawing the level sheets into ${CMAKE_BINARY_DIR}/level-sheets"
    VERBATIM)
endif()

# The shipped level files are what the zone sources compile to.
file(GLOB HALCYRA_ZONE_SOURCES CONFIGURE_DEPENDS ${HALCYRA_CONTENT_DIR}/levels/*.lvl)
list(SORT HALCYRA_ZONE_SOURCES)
if(TARGET levelc AND HALCYRA_ZONE_SOURCES)
  add_test(NAME levelc.shipped-files-match-sources
    COMMAND levelc --check ${HALCYRA_CONTENT_DIR} ${HALCYRA_ZONE_SOURCES})
  set_tests_properties(levelc.shipped-files-match-sources PROPERTIES LABELS content)
endif()

# ---- the route planner of the replays ------------------------------------------
file(GLOB HALCYRA_LEVELPLAN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/levelplan/*.cpp)
add_executable(levelplan ${HALCYRA_LEVELPLAN_SOURCES})
find_package(Threads REQUIRED)
target_link_libraries(levelplan PRIVATE halcyra_levelmodel Threads::Threads)
halcyra_warnings(levelplan)

# ---- the difficulty table, measured from the replays ---------------------------
add_executable(levelstats ${CMAKE_SOURCE_DIR}/tools/levelstats/main.cpp)
target_link_libraries(levelstats PRIVATE halcyra_levelmodel)
halcyra_warnings(levelstats)
# docs/LEVELS.md holds what the replays measure, and difficulty rises within every zone.
add_test(NAME levelstats.difficulty-table
  COMMAND levelstats --resources ${HALCYRA_RESOURCES_DIR} --check ${CMAKE_SOURCE_DIR}/docs/LEVELS.md
          ${HALCYRA_CONTENT_DIR})
set_tests_properties(levelstats.difficulty-table PROPERTIES LABELS content)
