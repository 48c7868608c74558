# Tables of generated demo contents (movies, songs, voices, magazine spreads): one row a line,
# fields separated by tabs, "#" lines and blank lines skipped.

# kavo_table_rows(FILE COLUMNS WHAT OUT): the rows of FILE, each checked to have COLUMNS fields
# (WHAT names them in the error), as a list in OUT whose items keep their tabs. Editing FILE
# re-runs the configuration.
function(kavo_table_rows file columns what out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines ENCODING UTF-8)
  set(rows "")
  foreach(line ${lines})
    if(line MATCHES "^#" OR line STREQUAL "")
      continue()
    endif()
    string(REPLACE "\t" ";" fields "${line}")
    list(LENGTH fields n)
    if(NOT n EQUAL ${columns})
      message(FATAL_ERROR "${file}: a row needs ${what}: ${line}")
    endif()
    list(APPEND rows "${line}")
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# kavo_row_stamp(NAME TEXT OUT): a file holding TEXT, rewritten only when TEXT changes, so a
# command that depends on it runs again only for its own row.
function(kavo_row_stamp name text out)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/stamps/${name}.row)
  file(CONFIGURE OUTPUT ${stamp} CONTENT "${text}\n")
  set(${out} ${stamp} PARENT_SCOPE)
endfunction()

# kavo_contents_from_table(TARGET TABLE COLUMNS WHAT SCRIPT KIND [SCRIPTS_IT_CALLS...]): for every
# row of TABLE, runs `bash SCRIPT OUT FIELD2 ... FIELDn`, where OUT is the row's first field under
# the contents folder; a row is remade only when it, SCRIPT or a script SCRIPT calls changes.
# TARGET builds them all; KIND names a file in the build's messages ("movie", "song", ...).
function(kavo_contents_from_table target table columns what script kind)
  kavo_table_rows(${table} ${columns} "${what}" rows)
  set(outputs "")
  foreach(row IN LISTS rows)
    string(REPLACE "\t" ";" fields "${row}")
    list(POP_FRONT fields file)
    kavo_row_stamp(${file} "${row}" stamp)
    set(out ${KAVO_CONTENTS_DIR}/${file})
    add_custom_command(
      OUTPUT ${out}
      COMMAND bash ${script} ${out} ${fields}
      DEPENDS ${script} ${ARGN} ${stamp}
      COMMENT "Making ${kind} ${file}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
