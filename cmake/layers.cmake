# Include roots per source folder, so each layer sees only the headers it may
# use. Headers are included by folder ("engine/nodes/Node.h", "app/GameData.h"); a
# target given the root of "engine" finds engine/... and nothing else of src/,
# so an engine file that includes "app/GameData.h" does not compile.
#
# Each root is a folder in the build tree holding one link to the source
# folder. Folders that do not exist yet get their link too; it works as soon
# as the folder is added.
set(HALCYRA_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layer-include)

# The root that makes "<folder>/..." resolve to src/<folder>/..., e.g. folder
# "platform/android".
function(halcyra_layer_root out folder)
  string(REPLACE "/" "_" key ${folder})
  set(root ${HALCYRA_LAYER_ROOTS}/${key})
  set(link ${root}/${folder})
  set(target ${CMAKE_SOURCE_DIR}/src/${folder})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(NOT current STREQUAL target)  # a build folder reused for another checkout
      file(REMOVE ${link})
    endif()
  endif()
  if(NOT IS_SYMLINK ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${target} ${link} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# halcyra_layer_includes(target PUBLIC|PRIVATE|INTERFACE folder...)
function(halcyra_layer_includes target scope)
  foreach(folder ${ARGN})
    halcyra_layer_root(root ${folder})
    target_include_directories(${target} ${scope} ${root})
  endforeach()
endfunction()

# Every .cpp under the given src/ folders, found again when files are added.
function(halcyra_layer_sources out)
  set(patterns)
  foreach(folder ${ARGN})
    list(APPEND patterns ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The game below the level: the folders whose files may not include level/ or
# screens/ (the include-graph test checks the same direction file by file).
set(HALCYRA_GAME_OBJECTS_FOLDERS app physics dots levelapi objects characters)
function(halcyra_game_objects_sources out)
  halcyra_layer_sources(sources ${HALCYRA_GAME_OBJECTS_FOLDERS})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
