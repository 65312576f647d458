# A shipped program names no folder of the machine that built it: not the sources', not the
# build's. Reads the program as `strings` would, debug information included.
foreach(folder ${SOURCE_DIR} ${BINARY_DIR})
  string(REGEX REPLACE "([][+.*?()^$|\\\\{}])" "\\\\\\1" pattern "${folder}")
  file(STRINGS ${PROGRAM} found REGEX "${pattern}")
  if(found)
    list(GET found 0 first)
    list(LENGTH found count)
    message(FATAL_ERROR "${PROGRAM} holds ${count} strings with ${folder}, the first: ${first}")
  endif()
endforeach()
