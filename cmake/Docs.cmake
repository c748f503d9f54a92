# `make docs`: the API reference from the headers' comments, by Doxygen.
# A public routine without a comment is reported as a warning; so is any
# other fault Doxygen finds in the comments. Undocumented record fields,
# constants and types are not reported: their names and the routines'
# contracts say what they are.
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/docs/Doxyfile @ONLY)
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/docs/html
    COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/docs/Doxyfile
    COMMAND ${CMAKE_COMMAND} -DLOG=${PROJECT_BINARY_DIR}/docs/warnings.log
            -P ${PROJECT_SOURCE_DIR}/cmake/DocsWarnings.cmake
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/docs
    COMMENT "Writing the API reference to ${PROJECT_BINARY_DIR}/docs/html"
    VERBATIM)
endif()
