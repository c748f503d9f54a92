# `make package`: Debian packages made by CPack from the install components
#   quillby             the program, its launcher, desktop entry and icon
#   libsupportlib       the shared libraries
#   libsupportlib-dev   headers, CMake package, pkg-config file and the
#                       command-line tools (install rules without a component)
# Their dependencies on Debian's libraries are worked out by dpkg-shlibdeps.
# Each description's first line is its package's summary.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME supportlib)
set(CPACK_PACKAGE_VENDOR "Tallowick")
set(CPACK_PACKAGE_CONTACT "Tallowick <quillby@tallowick.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${QB_SITE_URL})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
set(qb_deb_version ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})

set(CPACK_DEBIAN_QUILLBY_PACKAGE_NAME quillby)
set(CPACK_DEBIAN_QUILLBY_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_QUILLBY_DESCRIPTION
    "Colouring toy on a line drawing of a person\nA window shows a line drawing of a person and a palette of nine colours;\npick a colour and drag on the picture to paint.")

set(CPACK_DEBIAN_LIB_PACKAGE_NAME libsupportlib)
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIB_DESCRIPTION
    "SupportLib and the toolbox it runs on (shared libraries)\nWindows, drawing, files, record files and text on a classic desktop toolbox.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libsupportlib-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "SupportLib and its toolbox (development files)\nHeaders, the CMake package SupportLib, the pkg-config file supportlib and\nthe command-line tools.")
if(QB_SHARED_LIBS)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libsupportlib (= ${qb_deb_version})")
else()
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
      "libsdl2-dev, libpixman-1-dev, libfreetype-dev, libfontconfig-dev, libjpeg62-turbo-dev, libpng-dev, libx11-dev, nlohmann-json3-dev")
endif()

# The packages there is something for: Quillby when it is built, the shared
# libraries when they are shared.
set(CPACK_COMPONENTS_ALL dev)
if(TARGET Quillby)
  list(APPEND CPACK_COMPONENTS_ALL quillby)
endif()
if(QB_SHARED_LIBS)
  list(APPEND CPACK_COMPONENTS_ALL lib)
endif()
include(CPack)
