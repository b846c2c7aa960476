# The text sources PARTS ("|" between them) joined, in order, into OUTPUT:
# a printer's source and the shared parts it names by "#include".
string(REPLACE "|" ";" parts "${PARTS}")
file(WRITE ${OUTPUT} "")
foreach(part IN LISTS parts)
  if(NOT EXISTS ${part})
    message(FATAL_ERROR "${part}: no such part of the printer library")
  endif()
  file(READ ${part} text)
  # Each part starts on a line of its own even when the last one ends without a newline.
  file(APPEND ${OUTPUT} "${text}\n")
endforeach()
