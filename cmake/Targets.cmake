# Targets are made from the files in their folders, so that adding a source,
# a test, a benchmark or a fuzz target needs no edit here.

# qb_add_library(name dir [OBJECTS] PUBLIC_INCLUDE dirs... PRIVATE_INCLUDE dirs... LINK libs...)
# A static library of the .cpp files under dir (but main.cpp); an interface
# library while dir has none. With OBJECTS the sources are compiled once,
# position-independent, into the object library name_objects, which the
# static library is made of and the installed shared libraries are made from
# as well (cmake/Install.cmake).
function(qb_add_library name dir)
  cmake_parse_arguments(ARG "OBJECTS" "" "PUBLIC_INCLUDE;PRIVATE_INCLUDE;LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  list(TRANSFORM ARG_PUBLIC_INCLUDE PREPEND ${PROJECT_SOURCE_DIR}/)
  list(TRANSFORM ARG_PRIVATE_INCLUDE PREPEND ${PROJECT_SOURCE_DIR}/)
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_PUBLIC_INCLUDE})
    target_link_libraries(${name} INTERFACE qb_options ${ARG_LINK})
  elseif(ARG_OBJECTS)
    add_library(${name}_objects OBJECT ${srcs})
    set_target_properties(${name}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name}_objects PUBLIC ${ARG_PUBLIC_INCLUDE}
                                               PRIVATE ${ARG_PRIVATE_INCLUDE})
    target_link_libraries(${name}_objects PUBLIC qb_options ${ARG_LINK})
    add_library(${name} STATIC)
    target_link_libraries(${name} PUBLIC ${name}_objects)
  else()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE} PRIVATE ${ARG_PRIVATE_INCLUDE})
    target_link_libraries(${name} PUBLIC qb_options ${ARG_LINK})
  endif()
endfunction()

# qb_install_tools(targets...)
# Installs command-line programs into bin/ when this build installs and builds
# its tools. The rule names no component, so the programs go to the
# development package.
function(qb_install_tools)
  if(QB_INSTALL AND QB_BUILD_TOOLS)
    include(GNUInstallDirs)
    install(TARGETS ${ARGN} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()

# The library a test folder's tests link against, from the folder's place in
# the tree (tests/platform/... tests the platform, and so on).
function(qb_library_for_tests out rel)
  set(module "")
  if(rel MATCHES "^platform/([a-z]+)")
    set(module platform_${CMAKE_MATCH_1})
  endif()
  if(module AND TARGET ${module})
    set(${out} ${module} PARENT_SCOPE)
  elseif(rel MATCHES "^application" AND TARGET quillby_core)
    set(${out} quillby_core PARENT_SCOPE)
  elseif(rel MATCHES "^(SupportLibX|application)")
    set(${out} supportlib PARENT_SCOPE)
  else()
    set(${out} platform PARENT_SCOPE)
  endif()
endfunction()

# One test program per folder of tests/ holding *Test.cpp files; each test case
# is its own CTest test. Helpers shared by a folder's tests (*.cpp not ending
# in Test.cpp) are compiled into that folder's program; tests/support/ holds
# helpers shared by all test programs.
function(qb_add_tests root)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*Test.cpp)
  file(GLOB support_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/support/*.cpp)
  set(dirs "")
  foreach(t ${tests})
    get_filename_component(d ${t} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d ${dirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/${root} ${d})
    string(REPLACE "/" "_" tname "test_${rel}")
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${tname} ${srcs} ${support_srcs})
    qb_library_for_tests(lib ${rel})
    target_include_directories(${tname} PRIVATE ${PROJECT_SOURCE_DIR}/${root} ${PROJECT_SOURCE_DIR}/platform)
    target_link_libraries(${tname} PRIVATE ${lib} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${tname} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    gtest_discover_tests(${tname} DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      # One variable per property: the discovered tests' properties lose
      # the separators of a list.
      PROPERTIES ENVIRONMENT "QB_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                 ENVIRONMENT_MODIFICATION "QB_BINARY_DIR=set:${PROJECT_BINARY_DIR}")
  endforeach()
endfunction()

# Each bench/*.cpp is one Google Benchmark program named after its file.
function(qb_add_benchmarks root)
  file(GLOB benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*.cpp)
  foreach(b ${benches})
    get_filename_component(n ${b} NAME_WE)
    add_executable(${n}_bench ${b})
    target_link_libraries(${n}_bench PRIVATE supportlib benchmark::benchmark)
    target_include_directories(${n}_bench PRIVATE ${PROJECT_SOURCE_DIR}/platform)
    set_target_properties(${n}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  endforeach()
endfunction()

# Each fuzz/*.cpp is one libFuzzer target named after its file.
function(qb_add_fuzzers root)
  file(GLOB fuzzers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/*.cpp)
  foreach(f ${fuzzers})
    get_filename_component(n ${f} NAME_WE)
    add_executable(${n}_fuzz ${f})
    target_link_libraries(${n}_fuzz PRIVATE supportlib)
    target_include_directories(${n}_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/platform)
    target_compile_options(${n}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${n}_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(${n}_fuzz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
