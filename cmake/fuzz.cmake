# libFuzzer targets (clang only): the game library, the level format and the level model are
# built with coverage, AddressSanitizer and UndefinedBehaviorSanitizer, and
# each tests/fuzz/*_fuzz.cpp becomes one fuzzer, <name> in tests/fuzz/ of the
# build. scripts/fuzz builds them, gathers the seeds and runs them.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "HALCYRA_FUZZ needs clang (CC=clang CXX=clang++)")
endif()

# The level loader's target reads the pictures and fonts of a resources
# folder; another build's (CI's) saves generating them again.
set(HALCYRA_FUZZ_RESOURCES "${HALCYRA_RESOURCES_DIR}" CACHE PATH "Resources folder the fuzzers read")

set(HALCYRA_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
get_property(HALCYRA_ENGINE_ROOM_TARGETS GLOBAL PROPERTY HALCYRA_ENGINE_ROOM_TARGETS)
foreach(library halcyra_engine ${HALCYRA_ENGINE_ROOM_TARGETS} halcyra_levelformat halcyra_game_objects halcyra_game
        halcyra_desktop halcyra_levelmodel)
  target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link ${HALCYRA_FUZZ_SANITIZERS})
  target_link_options(${library} PUBLIC -fsanitize=address,undefined)
endforeach()

file(GLOB HALCYRA_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
add_custom_target(fuzzers)
foreach(source ${HALCYRA_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fuzz)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${HALCYRA_FUZZ_SANITIZERS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_compile_definitions(${name} PRIVATE HALCYRA_RESOURCES_DIR="${HALCYRA_FUZZ_RESOURCES}")
  if(name STREQUAL "levelcheck_reader_fuzz")
    target_link_libraries(${name} PRIVATE halcyra_levelmodel)
  else()
    target_link_libraries(${name} PRIVATE halcyra_desktop halcyra_game)
  endif()
  halcyra_warnings(${name})
  add_dependencies(fuzzers ${name})
endforeach()
if(HALCYRA_FUZZ_RESOURCES STREQUAL HALCYRA_RESOURCES_DIR)
  if(TARGET resources)
    add_dependencies(fuzzers resources)
  endif()
  if(TARGET content)
    add_dependencies(fuzzers content)
  endif()
endif()
