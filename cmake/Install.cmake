# SupportLib as other programs use it: two libraries, each shared with a
# version and SONAME (or static with QB_SHARED_LIBS off):
#   libsupportlib-toolbox   the toolbox, every manager in platform/
#   libsupportlib           SupportLib itself, linked to the toolbox
# with their public headers under include/supportlib/ (toolbox/ for the
# toolbox, SupportLib/, SupportFiles/, ... for the library's areas), a CMake
# package (find_package(SupportLib) gives SupportLib::SupportLib) and a
# pkg-config file (supportlib).
#
# Why one toolbox library and not one per manager: the managers share one
# process-wide state (the window list, the open forks, the resource chain),
# which must exist once in a program, and no program uses one manager
# without the ones below it. Inside this build the managers stay separate
# static libraries so that each is tested alone; both forms are made of the
# same objects, compiled once. Quillby links the static ones, so that its
# bundle needs nothing of ours beside it.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(QB_SHARED_LIBS)
  set(qb_lib_type SHARED)
else()
  set(qb_lib_type STATIC)
endif()

# The library target, its file name and where the build puts it.
function(qb_add_installed_library target output objects)
  add_library(${target} ${qb_lib_type} ${objects})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
    ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
  target_compile_features(${target} INTERFACE cxx_std_20)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:qb_options>)
  if(QB_SANITIZE)
    # A sanitized library needs the sanitizer runtimes in every program that
    # loads it.
    target_link_options(${target} INTERFACE ${qb_san})
  endif()
endfunction()

get_property(qb_modules GLOBAL PROPERTY QB_PLATFORM_MODULES)
set(qb_toolbox_objects "")
foreach(module ${qb_modules})
  if(TARGET ${module}_objects)
    list(APPEND qb_toolbox_objects $<TARGET_OBJECTS:${module}_objects>)
  endif()
endforeach()
get_property(qb_third_party GLOBAL PROPERTY QB_PLATFORM_THIRD_PARTY)
list(REMOVE_DUPLICATES qb_third_party)

qb_add_installed_library(libsupportlib_toolbox supportlib-toolbox "${qb_toolbox_objects}")
set_target_properties(libsupportlib_toolbox PROPERTIES EXPORT_NAME Toolbox)
target_include_directories(libsupportlib_toolbox INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/platform/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/supportlib>)
target_link_libraries(libsupportlib_toolbox PRIVATE ${qb_third_party})
# Four-character codes ('wind') are multi-character constants throughout the
# toolbox's headers and the programs that use them.
target_compile_options(libsupportlib_toolbox INTERFACE -Wno-multichar)

qb_add_installed_library(libsupportlib supportlib $<TARGET_OBJECTS:supportlib_objects>)
set_target_properties(libsupportlib PROPERTIES EXPORT_NAME SupportLib
                                               INSTALL_RPATH "$ORIGIN")
target_include_directories(libsupportlib INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/SupportLibX>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/supportlib>)
target_link_libraries(libsupportlib PUBLIC libsupportlib_toolbox)

# The same names as find_package gives, for projects that add this tree.
add_library(SupportLib::SupportLib ALIAS libsupportlib)
add_library(SupportLib::Toolbox ALIAS libsupportlib_toolbox)

if(NOT QB_INSTALL)
  return()
endif()

# --- Libraries and headers ----------------------------------------------------------

install(TARGETS libsupportlib libsupportlib_toolbox EXPORT SupportLibTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT lib NAMELINK_COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)

# Every header of the toolbox's and the library's public folders, found when
# installing, so that new ones come along; test seams (*Testing.h) stay
# behind, as do the managers' own headers in platform/<manager>/.
set(qb_header_dir ${CMAKE_INSTALL_INCLUDEDIR}/supportlib)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/toolbox
  DESTINATION ${qb_header_dir} COMPONENT dev
  FILES_MATCHING PATTERN "*.h" PATTERN "*Testing.h" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/SupportLibX/
  DESTINATION ${qb_header_dir} COMPONENT dev
  FILES_MATCHING PATTERN "*.h" PATTERN "*Testing.h" EXCLUDE)

# --- CMake package ---------------------------------------------------------------------

set(qb_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/SupportLib)
install(EXPORT SupportLibTargets NAMESPACE SupportLib::
  DESTINATION ${qb_cmake_dir} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/SupportLibConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SupportLibConfig.cmake
  INSTALL_DESTINATION ${qb_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SupportLibConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/SupportLibConfig.cmake
              ${PROJECT_BINARY_DIR}/SupportLibConfigVersion.cmake
  DESTINATION ${qb_cmake_dir} COMPONENT dev)

# --- pkg-config -----------------------------------------------------------------------

# The prefix is found from the file's own place, so the tree can be moved.
file(RELATIVE_PATH qb_pc_to_prefix /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
string(REGEX REPLACE "/$" "" qb_pc_to_prefix ${qb_pc_to_prefix})
set(qb_pc_libs "")
set(qb_pc_requires_private "")
if(QB_SANITIZE)
  list(JOIN qb_san " " qb_pc_libs)
endif()
if(NOT QB_SHARED_LIBS)
  set(qb_pc_requires_private "Requires.private: sdl2 pixman-1 freetype2 fontconfig libjpeg libpng x11")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/supportlib.pc.in ${PROJECT_BINARY_DIR}/supportlib.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/supportlib.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
