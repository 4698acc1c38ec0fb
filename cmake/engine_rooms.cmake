# The engine in rooms: each folder of src/engine is one concept, compiled with
# the include roots of its own room and of the rooms it builds on, so a file
# that reaches into a room its own does not build on does not compile. The game and
# the hosts see every room through halcyra_engine.
#
# The table: room, then the rooms it may include. The director is the hub the
# scene graph, input and drawing share (window size, the running scene, the
# frame), so those rooms lean on one another; the rest form layers.
set(HALCYRA_ENGINE_ROOMS
  "core"
  "files core"
  "audio core files"
  "system core"
  "rendering core files director"
  "actions core nodes"
  "nodes core actions director rendering input"
  "input core director nodes"
  "director core nodes rendering input actions system"
  "text core files director rendering nodes")

# halcyra_engine_rooms(target [libraries...]): adds an object library per
# room, gathers them into the static library `target` and gives it every
# room's root. `libraries` are what the rooms compile and link against. The
# include roots a room compiles with are the global property
# HALCYRA_ENGINE_ROOM_ROOTS_<room>.
function(halcyra_engine_rooms target)
  set(objects)
  set(roots)
  set(room_targets)
  foreach(entry ${HALCYRA_ENGINE_ROOMS})
    string(REPLACE " " ";" entry "${entry}")
    list(POP_FRONT entry room)
    set(uses_${room} ${entry})
  endforeach()
  foreach(entry ${HALCYRA_ENGINE_ROOMS})
    string(REPLACE " " ";" entry "${entry}")
    list(POP_FRONT entry room)
    # A room's headers include those of the rooms it uses, so it sees what
    # they see.
    set(seen ${room})
    set(queue ${entry})
    while(queue)
      list(POP_FRONT queue next)
      if(NOT next IN_LIST seen)
        list(APPEND seen ${next})
        list(APPEND queue ${uses_${next}})
      endif()
    endwhile()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/${room}/*.cpp)
    set(room_target ${target}_${room})
    add_library(${room_target} OBJECT ${sources})
    set(seen_roots)
    foreach(visible ${seen})
      halcyra_layer_includes(${room_target} PRIVATE engine/${visible})
      halcyra_layer_root(visible_root engine/${visible})
      list(APPEND seen_roots ${visible_root})
    endforeach()
    set_property(GLOBAL PROPERTY HALCYRA_ENGINE_ROOM_ROOTS_${room} ${seen_roots})
    target_link_libraries(${room_target} PRIVATE ${ARGN})
    halcyra_warnings(${room_target})
    list(APPEND objects $<TARGET_OBJECTS:${room_target}>)
    list(APPEND room_targets ${room_target})
    list(APPEND roots engine/${room})
  endforeach()
  add_library(${target} STATIC ${objects})
  halcyra_layer_includes(${target} PUBLIC ${roots})
  # Options meant for the engine's code (the fuzzers' instrumentation) go on
  # these, where its sources are compiled.
  set_property(GLOBAL PROPERTY HALCYRA_ENGINE_ROOM_TARGETS ${room_targets})
endfunction()
