# The browser build (emscripten): the engine, the game and the web host as
# halcyra.js + halcyra.wasm, and the resources packed for the page. Configure
# with emcmake and HALCYRA_WEB_DEPS naming the prefix scripts/web-deps built;
# scripts/build-web does all of it. No tests, tools, fuzzers, soak or
# benchmarks here: they run natively, and so does assetgen (it needs cairo),
# so the pictures and sounds come from a native build's resources folder.
#
# No threads (they would need cross-origin isolation headers) and no
# exceptions: the game's one thread does everything, the level saves too.

set(HALCYRA_WEB_DEPS "" CACHE PATH "The prefix of the libraries built by scripts/web-deps")
set(HALCYRA_WEB_RESOURCES "" CACHE PATH "A native build's resources folder (build/resources)")
if(NOT HALCYRA_WEB_DEPS OR NOT EXISTS ${HALCYRA_WEB_DEPS}/lib/pkgconfig)
  message(FATAL_ERROR "HALCYRA_WEB_DEPS must name the prefix made by scripts/web-deps")
endif()

# Only the prefix's libraries, never the machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${HALCYRA_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
# pkg-config's answers are cached: another prefix must ask again.
if(NOT HALCYRA_WEB_DEPS STREQUAL HALCYRA_WEB_DEPS_CHECKED)
  foreach(dep WEB_SDL WEB_XML WEB_SOUND WEB_BOX2D WEB_SQLITE)
    unset(__pkg_config_checked_${dep} CACHE)
  endforeach()
  set(HALCYRA_WEB_DEPS_CHECKED ${HALCYRA_WEB_DEPS} CACHE INTERNAL "The prefix pkg-config was last asked about")
endif()
pkg_check_modules(WEB_SDL REQUIRED sdl2 SDL2_image)
pkg_check_modules(WEB_XML REQUIRED libxml-2.0)
pkg_check_modules(WEB_SOUND REQUIRED sndfile)
pkg_check_modules(WEB_BOX2D REQUIRED box2d)
pkg_check_modules(WEB_SQLITE REQUIRED sqlite3)

# Static links need each library's Libs.private (libsndfile's mpg123, lame
# and zlib among them), which the imported targets leave out.
add_library(halcyra_web_deps INTERFACE)
foreach(dep WEB_SDL WEB_XML WEB_SOUND WEB_BOX2D WEB_SQLITE)
  target_include_directories(halcyra_web_deps SYSTEM INTERFACE ${${dep}_STATIC_INCLUDE_DIRS})
  target_compile_options(halcyra_web_deps INTERFACE ${${dep}_STATIC_CFLAGS_OTHER})
  target_link_options(halcyra_web_deps INTERFACE ${${dep}_STATIC_LDFLAGS})
endforeach()
target_link_options(halcyra_web_deps INTERFACE -lopenal)

# The web build's code is our own: held to the same warnings.
function(halcyra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(HALCYRA_STRICT_WARNINGS)
    target_compile_options(${target} PRIVATE
      -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
  endif()
endfunction()

add_compile_options(-fno-exceptions)

include(cmake/layers.cmake)

include(cmake/engine_rooms.cmake)
halcyra_engine_rooms(halcyra_engine halcyra_web_deps)
target_link_libraries(halcyra_engine PUBLIC halcyra_web_deps)

# The game's libraries as in the native build; the dependencies come
# through the engine.
include(cmake/game_layers.cmake)
halcyra_game_layers(FORMAT_USES halcyra_web_deps)

# The host: the desktop's parts (options, preflight, the turn, input, the
# data folder) with the page's in place of its waiting, dialogs and address
# opening. src/platform/main.cpp and the Android bridge stay out.
file(GLOB HALCYRA_WEB_HOST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/platform/desktop/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
list(FILTER HALCYRA_WEB_HOST_SOURCES EXCLUDE REGEX "/src/platform/main\\.cpp$")
list(FILTER HALCYRA_WEB_HOST_SOURCES EXCLUDE REGEX "/src/platform/web/main\\.cpp$")
add_library(halcyra_web_host OBJECT ${HALCYRA_WEB_HOST_SOURCES})
halcyra_layer_includes(halcyra_web_host PUBLIC platform)
halcyra_layer_includes(halcyra_web_host PRIVATE app)
target_link_libraries(halcyra_web_host PUBLIC halcyra_engine)
target_compile_definitions(halcyra_web_host PRIVATE HALCYRA_DEFAULT_RESOURCES="/resources")
halcyra_warnings(halcyra_web_host)

set(HALCYRA_SUPPORT_EMAIL "support@example.com" CACHE STRING "Mailbox of the feedback button")
set(HALCYRA_SOCIAL_PAGE_URL "https://example.com/halcyra/social" CACHE STRING "The game's social-network page")
set(HALCYRA_CREDIT_GAME_URL "https://example.com/halcyra" CACHE STRING "Credits: the game and its maker")
set(HALCYRA_CREDIT_ENGINE_URL "https://example.com/halcyra/engine" CACHE STRING "Credits: the 2D engine")
set(HALCYRA_CREDIT_MUSIC_URL "https://example.com/halcyra/music" CACHE STRING "Credits: the music")
set(HALCYRA_CREDIT_CLIPART_URL "https://openclipart.org/" CACHE STRING "Credits: the clip-art library")
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/screens/ExternalLinks.cpp PROPERTIES COMPILE_DEFINITIONS
  "HALCYRA_SUPPORT_EMAIL=\"${HALCYRA_SUPPORT_EMAIL}\";HALCYRA_SOCIAL_PAGE_URL=\"${HALCYRA_SOCIAL_PAGE_URL}\";HALCYRA_CREDIT_GAME_URL=\"${HALCYRA_CREDIT_GAME_URL}\";HALCYRA_CREDIT_ENGINE_URL=\"${HALCYRA_CREDIT_ENGINE_URL}\";HALCYRA_CREDIT_MUSIC_URL=\"${HALCYRA_CREDIT_MUSIC_URL}\";HALCYRA_CREDIT_CLIPART_URL=\"${HALCYRA_CREDIT_CLIPART_URL}\"")

set(HALCYRA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
add_executable(halcyra_web src/platform/web/main.cpp)
set_target_properties(halcyra_web PROPERTIES OUTPUT_NAME halcyra SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${HALCYRA_SITE_DIR})
halcyra_layer_includes(halcyra_web PRIVATE app platform)
target_link_libraries(halcyra_web PRIVATE halcyra_web_host halcyra_game)
# The page mounts the data folder and then calls main itself (INVOKE_RUN=0);
# the run outlives main (EXIT_RUNTIME=0). Files come from the packs.
target_link_options(halcyra_web PRIVATE
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lnodefs.js
  "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS','NODEFS','ccall','cwrap','UTF8ToString','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_halcyra_back','_halcyra_music_arrived','_halcyra_set_background','_halcyra_dialog_answer','_halcyra_picture_set']")
halcyra_warnings(halcyra_web)
# Linked by flags, not by target: relink when a library of the prefix changes.
file(GLOB HALCYRA_WEB_DEP_LIBRARIES ${HALCYRA_WEB_DEPS}/lib/*.a)
set_property(TARGET halcyra_web APPEND PROPERTY LINK_DEPENDS ${HALCYRA_WEB_DEP_LIBRARIES})

# ---- the packs ----------------------------------------------------------------
# One per picture set, one of the files every screen needs (levels, zone
# table, fonts, sound effects and the title's track), and one of the music
# the page fetches after the title shows. Each is a .data file with the
# loader emscripten's file packager writes for it.
if(HALCYRA_WEB_RESOURCES)
  set(HALCYRA_WEB_MENU_TRACK "Audio/Ominous Intro.mp3" CACHE STRING
    "The track of the title and menus, packed with the files the first screen needs")
  # Effects are short, tracks long: a sound file above this size is music.
  set(HALCYRA_WEB_MUSIC_MIN_BYTES 262144)
  file(GLOB_RECURSE HALCYRA_WEB_RESOURCE_FILES CONFIGURE_DEPENDS ${HALCYRA_WEB_RESOURCES}/*)
  add_custom_command(
    OUTPUT ${HALCYRA_SITE_DIR}/packs.json
    COMMAND ${CMAKE_COMMAND} -DRESOURCES=${HALCYRA_WEB_RESOURCES} -DSITE=${HALCYRA_SITE_DIR}
      -DPACKAGER=${EMSCRIPTEN_ROOT_PATH}/tools/file_packager
      "-DMENU_TRACK=${HALCYRA_WEB_MENU_TRACK}" -DMUSIC_MIN_BYTES=${HALCYRA_WEB_MUSIC_MIN_BYTES}
      -P ${CMAKE_SOURCE_DIR}/cmake/web_packs.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web_packs.cmake ${HALCYRA_WEB_RESOURCE_FILES}
    COMMENT "Packing ${HALCYRA_WEB_RESOURCES} for the page"
    VERBATIM)
  add_custom_target(web_packs ALL DEPENDS ${HALCYRA_SITE_DIR}/packs.json)
endif()

# The page itself: web/ copied beside the game.
file(GLOB_RECURSE HALCYRA_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/web-page.stamp
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web ${HALCYRA_SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web-page.stamp
  DEPENDS ${HALCYRA_WEB_PAGE_FILES}
  COMMENT "Copying the page into ${HALCYRA_SITE_DIR}"
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/web-page.stamp)
