# The games' intro movies, recorded from the games themselves: for every game scene capNgameM of
# the demo product's "games" map, the built app plays the kind's win script and records the game
# (tools/assets/record_intro.sh), giving capNgameintroM.mp4 in each language's movie folder.
# An intro is recorded again when its game's folder, its assets or its win script change, not
# on every relink of the app; a recording that fails keeps the previous intro (or a title card)
# and warns, and the build goes on.

# Where each language's movies go: the movie folders the product names (lessons.cmake read them).
foreach(language ro en)
  string(REGEX REPLACE "/$" "" KAVO_INTRO_DIR_${language} "${KAVO_CONTENTS_DIR}/${movie_folder_${language}}")
endforeach()
if(KAVO_INTRO_DIR_en STREQUAL KAVO_INTRO_DIR_ro)
  set(KAVO_INTRO_DIR_en ${KAVO_CONTENTS_DIR}/en)
endif()
# Seconds of play recorded from the moment the game is shown (longer when its help needs it).
set(KAVO_INTRO_SECONDS 12)

set(RECORD_INTRO ${CMAKE_CURRENT_SOURCE_DIR}/record_intro.sh)
set(intro_outputs "")
if(game_count GREATER 0)
  foreach(i RANGE ${last_game})
    string(JSON scene MEMBER "${product_json}" games ${i})
    string(JSON kind GET "${product_json}" games ${scene})
    if(NOT scene MATCHES "^cap([0-9]+)game([0-9]+)$")
      continue()
    endif()
    set(chapter ${CMAKE_MATCH_1})
    set(game ${CMAKE_MATCH_2})
    set(file cap${chapter}gameintro${game}.mp4)
    set(win_script ${CMAKE_SOURCE_DIR}/tests/kavo/games/scripts/${kind}_win.txt)
    file(GLOB_RECURSE game_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/kavo/games/${kind}/*
         ${CMAKE_SOURCE_DIR}/assets/games/${kind}/*)
    if(EXISTS ${win_script})
      list(APPEND game_inputs ${win_script})
    else()
      message(WARNING "${kind} has no win script ${win_script}: the intro of ${scene} is a title card")
    endif()
    add_custom_command(
      OUTPUT ${KAVO_INTRO_DIR_ro}/${file} ${KAVO_INTRO_DIR_en}/${file}
      COMMAND bash ${RECORD_INTRO} $<TARGET_FILE:kavo_app> ${scene} ${kind} ${win_script} ${KAVO_CONTENTS_DIR}
              ${KAVO_INTRO_DIR_ro}/${file} ${KAVO_INTRO_DIR_en}/${file} "Capitolul ${chapter} - Jocul ${game}"
              "Chapter ${chapter} - Game ${game}" ${KAVO_INTRO_SECONDS}
      DEPENDS ${RECORD_INTRO} ${CMAKE_CURRENT_SOURCE_DIR}/make_movie.sh ${CMAKE_CURRENT_SOURCE_DIR}/make_sound.sh
              ${game_inputs}
      COMMENT "Recording the intro of ${scene} (${kind})"
      VERBATIM)
    list(APPEND intro_outputs ${KAVO_INTRO_DIR_ro}/${file} ${KAVO_INTRO_DIR_en}/${file})
  endforeach()
endif()
add_custom_target(game_intros ALL DEPENDS ${intro_outputs})
# The app, and every content it plays on the way to a game, are made first (order only: a new
# build of the app alone records nothing again).
add_dependencies(game_intros kavo_app demo_movies demo_songs game_sounds interface_voices game_voices)
