# Prints Doxygen's warnings (cmake -DLOG=warnings.log -P DocsWarnings.cmake)
# but those about undocumented members that are not routines.
# Doxygen reports a grouped routine once for its file and once for its group.
file(STRINGS ${LOG} lines)
list(REMOVE_DUPLICATES lines)
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "is not documented" AND NOT line MATCHES "\\(function\\)")
    continue()
  endif()
  message("${line}")
  math(EXPR count "${count} + 1")
endforeach()
message("docs: ${count} warning(s)")
