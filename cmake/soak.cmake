# The soak: every shipped level part in turn, headless, in one process,
# watching memory, nodes, textures, descriptors and bodies (scripts/soak).
add_executable(halcyra_soak ${CMAKE_SOURCE_DIR}/tools/soak/main.cpp)
target_link_libraries(halcyra_soak PRIVATE halcyra_desktop halcyra_game)
# The finger the game benchmarks draw paths with (bench/DrawnPath.h).
target_include_directories(halcyra_soak PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_compile_definitions(halcyra_soak PRIVATE HALCYRA_DEFAULT_RESOURCES="${HALCYRA_RESOURCES_DIR}")
halcyra_warnings(halcyra_soak)
if(TARGET content)
  add_dependencies(halcyra_soak content)
endif()
if(TARGET resources)
  add_dependencies(halcyra_soak resources)
endif()
