# cmake -P script: packs a native resources folder for the page (see web.cmake).
#   RESOURCES  the resources folder      SITE  where the packs go
#   PACKAGER   emscripten's file_packager
#   MENU_TRACK the track the title plays (packed with the first screen's files)
#   MUSIC_MIN_BYTES  a sound above this size is music, fetched after the title
# Writes pack-<name>.data + pack-<name>.js for each pack and packs.json, which
# the page reads: {"common": {...}, "music": {...}, "pictures": {"IPhone": {...}, ...}}.
foreach(var RESOURCES SITE PACKAGER MENU_TRACK MUSIC_MIN_BYTES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_packs.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS ${RESOURCES}/IPhone)
  message(FATAL_ERROR "${RESOURCES} holds no resources: build them natively first (scripts/build-web does)")
endif()
file(MAKE_DIRECTORY ${SITE})

set(json_pictures "")
set(json_other "")

function(make_pack name)
  set(args)
  foreach(file ${ARGN})
    list(APPEND args --preload "${RESOURCES}/${file}@/resources/${file}")
  endforeach()
  execute_process(
    COMMAND ${PACKAGER} ${SITE}/pack-${name}.data ${args} --js-output=${SITE}/pack-${name}.js
    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(failed)
    message(FATAL_ERROR "file_packager failed for ${name}: ${err}")
  endif()
  file(SIZE ${SITE}/pack-${name}.data data_bytes)
  file(SIZE ${SITE}/pack-${name}.js js_bytes)
  set(pack_entry "{\"js\": \"pack-${name}.js\", \"data\": \"pack-${name}.data\", \"bytes\": ${data_bytes}, \"jsBytes\": ${js_bytes}}" PARENT_SCOPE)
endfunction()

# Pictures: one pack per set.
foreach(set IPhone IPad IPadHD)
  make_pack(${set} ${set})
  if(json_pictures)
    string(APPEND json_pictures ", ")
  endif()
  string(APPEND json_pictures "\"${set}\": ${pack_entry}")
endforeach()

# Everything else but the sets and the music.
file(GLOB top RELATIVE ${RESOURCES} ${RESOURCES}/*)
set(common)
set(music)
foreach(entry ${top})
  if(entry MATCHES "^(IPhone|IPad|IPadHD)$")
    continue()
  endif()
  if(IS_DIRECTORY ${RESOURCES}/${entry})
    file(GLOB_RECURSE inside RELATIVE ${RESOURCES} ${RESOURCES}/${entry}/*)
  else()
    set(inside ${entry})
  endif()
  foreach(file ${inside})
    file(SIZE ${RESOURCES}/${file} bytes)
    if(file MATCHES "^Audio/" AND bytes GREATER MUSIC_MIN_BYTES AND NOT file STREQUAL MENU_TRACK)
      list(APPEND music ${file})
    else()
      list(APPEND common ${file})
    endif()
  endforeach()
endforeach()
make_pack(common ${common})
set(common_entry ${pack_entry})
make_pack(music ${music})
file(WRITE ${SITE}/packs.json
  "{\"common\": ${common_entry}, \"music\": ${pack_entry}, \"pictures\": {${json_pictures}}}\n")
