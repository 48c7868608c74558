# The demo product's movies, in every language the product names a movie folder for ("movies":
# {"ro": "movies/ro", "en": "movies/en"}; a product without it has one Romanian set in the contents
# folder itself): a movie of language L is made as ${KAVO_CONTENTS_DIR}/<folder of L>/<file>.
#   - the narrated lessons, from a recipe each in assets/movies/lessons/<file without .mp4>.json;
#   - the title cards of assets/movies/movies.tsv for the files no recipe makes (the logo, ...),
#     their titles put in English word by word for the English set;
#   - the outros of every game scene of the product's "games" map, from assets/movies/outros.tsv.
# Each movie is remade only when its recipe or row, a picture or the script that makes it changes.
# Every title drawn is written to ${KAVO_MOVIE_TITLES}/<language>/<file>.tsv (text, pixel size,
# left edge, frame width), which the tests measure against the frame.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KAVO_MOVIE_TITLES ${CMAKE_BINARY_DIR}/movie_titles CACHE INTERNAL "Titles drawn in the demo movies")

# Measures text with the font the movies use, so a title can be fitted before it is drawn.
add_executable(kavo_text_width ${CMAKE_CURRENT_LIST_DIR}/text_width.cpp)
target_link_libraries(kavo_text_width PRIVATE PkgConfig::SDL2)
set(TEXT_WIDTH $<TARGET_FILE:kavo_text_width>)

set(MAKE_LESSON ${CMAKE_CURRENT_LIST_DIR}/make_lesson.py)
set(MAKE_CARD ${CMAKE_CURRENT_LIST_DIR}/make_movie.sh)
set(PICTURES_DIR ${CMAKE_SOURCE_DIR}/assets/pictures)
file(GLOB picture_files CONFIGURE_DEPENDS ${PICTURES_DIR}/*.svg)

# The language folders of the product.
set(PRODUCT_FILE ${CMAKE_SOURCE_DIR}/assets/product/product.json)
file(READ ${PRODUCT_FILE} product_json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PRODUCT_FILE})
string(JSON movie_folders ERROR_VARIABLE no_folders GET "${product_json}" movies)
set(movie_languages ro)
set(movie_folder_ro "")
if(NOT no_folders)
  string(JSON language_count LENGTH "${product_json}" movies)
  set(movie_languages "")
  math(EXPR last_language "${language_count} - 1")
  foreach(i RANGE ${last_language})
    string(JSON language MEMBER "${product_json}" movies ${i})
    string(JSON folder GET "${product_json}" movies ${language})
    list(APPEND movie_languages ${language})
    set(movie_folder_${language} "${folder}/")
  endforeach()
endif()

set(demo_movie_files "")
# kavo_movie_output(LANGUAGE FILE OUT TITLES): where FILE of LANGUAGE is made, and its titles record.
function(kavo_movie_output language file out titles)
  set(${out} ${KAVO_CONTENTS_DIR}/${movie_folder_${language}}${file} PARENT_SCOPE)
  set(${titles} ${KAVO_MOVIE_TITLES}/${language}/${file}.tsv PARENT_SCOPE)
endfunction()

# The lessons.
file(GLOB lesson_recipes CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/movies/lessons/*.json)
set(recipe_files "")
foreach(recipe IN LISTS lesson_recipes)
  get_filename_component(name ${recipe} NAME_WE)
  list(APPEND recipe_files ${name}.mp4)
  foreach(language IN LISTS movie_languages)
    kavo_movie_output(${language} ${name}.mp4 out titles)
    add_custom_command(
      OUTPUT ${out}
      BYPRODUCTS ${titles}
      COMMAND ${Python3_EXECUTABLE} ${MAKE_LESSON} lesson ${out} ${recipe} ${language}
              ${PICTURES_DIR}:${TEXT_WIDTH}:${titles}
      DEPENDS ${MAKE_LESSON} ${recipe} kavo_text_width ${picture_files}
      COMMENT "Making lesson ${language}/${name}.mp4"
      VERBATIM)
    list(APPEND demo_movie_files ${out})
  endforeach()
endforeach()

# The title cards no recipe replaces.
kavo_table_rows(${CMAKE_SOURCE_DIR}/assets/movies/movies.tsv 5 "file, title, seconds, colour and voice" card_rows)
foreach(row IN LISTS card_rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(GET fields 0 file)
  list(GET fields 1 title)
  list(GET fields 2 seconds)
  list(GET fields 3 colour)
  if(file IN_LIST recipe_files)
    continue()
  endif()
  foreach(language IN LISTS movie_languages)
    set(spoken ${title})
    if(language STREQUAL "en")
      foreach(pair "Capitolul;Chapter" "Lecția;Lesson" "Jocul;Game" "Bine ai venit!;Welcome!")
        list(GET pair 0 ro_word)
        list(GET pair 1 en_word)
        string(REPLACE "${ro_word}" "${en_word}" spoken "${spoken}")
      endforeach()
    endif()
    kavo_movie_output(${language} ${file} out titles)
    kavo_row_stamp(movies/${language}/${file} "${spoken}\t${seconds}\t${colour}" stamp)
    add_custom_command(
      OUTPUT ${out}
      BYPRODUCTS ${titles}
      COMMAND bash ${MAKE_CARD} ${out} ${spoken} ${seconds} ${colour} ${language} ${TEXT_WIDTH} ${titles}
      DEPENDS ${MAKE_CARD} ${stamp} kavo_text_width
      COMMENT "Making movie ${language}/${file}"
      VERBATIM)
    list(APPEND demo_movie_files ${out})
  endforeach()
endforeach()

# The outros of every game scene (capNgameM plays cNoMg.mp4 after a won game, cNoMb.mp4 after a
# lost one), with the words of its game.
kavo_table_rows(${CMAKE_SOURCE_DIR}/assets/movies/outros.tsv 6
  "game, picture, won (Romanian), won (English), lost (Romanian) and lost (English)" outro_rows)
foreach(row IN LISTS outro_rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(GET fields 0 kind)
  set(outro_words_${kind} "${fields}")
endforeach()
string(JSON game_count LENGTH "${product_json}" games)
if(game_count GREATER 0)
  math(EXPR last_game "${game_count} - 1")
  foreach(i RANGE ${last_game})
    string(JSON scene MEMBER "${product_json}" games ${i})
    string(JSON kind GET "${product_json}" games ${scene})
    if(NOT scene MATCHES "^cap([0-9]+)game([0-9]+)$")
      continue()
    endif()
    set(outro c${CMAKE_MATCH_1}o${CMAKE_MATCH_2})
    if(NOT DEFINED outro_words_${kind})
      set(kind default)
    endif()
    set(words ${outro_words_${kind}})
    list(GET words 1 picture)
    foreach(language IN LISTS movie_languages)
      foreach(result won lost)
        if(result STREQUAL "won")
          set(suffix g)
          set(column 2)
        else()
          set(suffix b)
          set(column 4)
        endif()
        if(language STREQUAL "en")
          math(EXPR column "${column} + 1")
        endif()
        list(GET words ${column} title)
        kavo_movie_output(${language} ${outro}${suffix}.mp4 out titles)
        kavo_row_stamp(movies/${language}/${outro}${suffix}.mp4 "${title}\t${picture}" stamp)
        set(pictures_used "")
        if(EXISTS ${PICTURES_DIR}/${picture}.svg)
          set(pictures_used ${PICTURES_DIR}/${picture}.svg)
        endif()
        add_custom_command(
          OUTPUT ${out}
          BYPRODUCTS ${titles}
          COMMAND ${Python3_EXECUTABLE} ${MAKE_LESSON} outro ${out} ${result} ${language} ${title} ${picture}
                  ${PICTURES_DIR}:${TEXT_WIDTH}:${titles}
          DEPENDS ${MAKE_LESSON} ${stamp} kavo_text_width ${pictures_used}
          COMMENT "Making outro ${language}/${outro}${suffix}.mp4"
          VERBATIM)
        list(APPEND demo_movie_files ${out})
      endforeach()
    endforeach()
  endforeach()
endif()
add_custom_target(demo_movies ALL DEPENDS ${demo_movie_files})
