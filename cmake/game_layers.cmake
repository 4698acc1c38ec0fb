# The game's three libraries, the same in the native and the browser build;
# only what they link differs.
#
# halcyra_game_layers(USES libraries... PRIVATE_USES libraries... FORMAT_USES libraries...)
#   USES         what the objects and the game link publicly, beside halcyra_engine
#   PRIVATE_USES what they link privately (the store's database)
#   FORMAT_USES  what the level format links (its XML reader)
#
# Inside the game, the level's objects sit below the level: halcyra_game_objects
# (state and store, physics, the interface objects get from their level, the
# objects and the characters) sees no level/ or screens/ header, so an object
# that reaches up into the level does not compile. The level and the screens
# sit on top, in one archive with the objects below. The level format (a part
# file read and checked into plain values) is below the game, which builds its
# levels from it; the level tools link it too, so they read a file as the
# game does.
function(halcyra_game_layers)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "USES;PRIVATE_USES;FORMAT_USES")

  halcyra_game_objects_sources(objects_sources)
  add_library(halcyra_game_objects OBJECT ${objects_sources})
  halcyra_layer_includes(halcyra_game_objects PUBLIC ${HALCYRA_GAME_OBJECTS_FOLDERS})
  target_link_libraries(halcyra_game_objects PUBLIC halcyra_engine ${arg_USES} PRIVATE ${arg_PRIVATE_USES})
  halcyra_warnings(halcyra_game_objects)

  halcyra_layer_sources(game_sources level screens)
  add_library(halcyra_game STATIC ${game_sources})
  halcyra_layer_includes(halcyra_game PUBLIC level screens)
  target_link_libraries(halcyra_game
    PUBLIC halcyra_game_objects halcyra_engine ${arg_USES}
    PRIVATE ${arg_PRIVATE_USES})
  halcyra_warnings(halcyra_game)

  halcyra_layer_sources(format_sources levelformat)
  add_library(halcyra_levelformat STATIC ${format_sources})
  halcyra_layer_includes(halcyra_levelformat PUBLIC levelformat)
  target_link_libraries(halcyra_levelformat PRIVATE ${arg_FORMAT_USES})
  halcyra_warnings(halcyra_levelformat)
  target_link_libraries(halcyra_game PUBLIC halcyra_levelformat)
endfunction()
