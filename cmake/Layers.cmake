# sabreli_include_root(<target> <scope> <folder>...)
# Headers are included by their path from the repository root
# ("image/DeviceImage.h"), but no target sees the whole repository: each gets an
# include root of its own in the build tree that holds links to its own folders
# only. A library passes its root on to what links it, so a target reaches the
# headers of exactly the libraries it links, directly or through another.
function(sabreli_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(dir ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${dir} ${root}/${rel} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# sabreli_precompile(<target> <header>...)
# Precompiles the headers that most of the target's files include (the window
# layer's and Qt's, GoogleTest's), once per target, unless SABRELI_PCH is off.
function(sabreli_precompile target)
  if(SABRELI_PCH AND ARGN)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# sabreli_add_layer(<target> [DIRS <dir>...] [EXCLUDE <stem>...] [DEPS <target>...] [PCH <header>...])
# One static library from every source file below the listed folders (the
# current folder when none is given); it sees its own folders and what it links.
# EXCLUDE drops stems of the current folder ("main": main.cpp) that a program
# of the folder builds.
function(sabreli_add_layer name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;DEPS;PCH" ${ARGN})
  if(NOT L_DIRS)
    set(L_DIRS .)
  endif()
  set(srcs)
  set(dirs)
  foreach(d ${L_DIRS})
    get_filename_component(abs ${CMAKE_CURRENT_SOURCE_DIR}/${d} ABSOLUTE)
    list(APPEND dirs ${abs})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${abs}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(stem ${L_EXCLUDE})
    get_filename_component(excluded ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp ABSOLUTE)
    list(REMOVE_ITEM srcs ${excluded})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    sabreli_include_root(${name} PUBLIC ${dirs})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    sabreli_precompile(${name} ${L_PCH})
  else()
    add_library(${name} INTERFACE)
    sabreli_include_root(${name} INTERFACE ${dirs})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

# sabreli_add_test(<target> DIRS <dir>... DEPS <target>... [PCH <header>...])
# GoogleTest's header is precompiled with the listed ones.
# One GoogleTest executable from every test source below the listed folders.
function(sabreli_add_test name)
  cmake_parse_arguments(T "" "" "DIRS;DEPS;EXCLUDE;PCH" ${ARGN})
  set(srcs)
  foreach(d ${T_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  # EXCLUDE: folders under DIRS whose files belong to another test program.
  foreach(x ${T_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${x}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  sabreli_include_root(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  sabreli_precompile(${name} <gtest/gtest.h> ${T_PCH})
  gtest_discover_tests(${name} TEST_PREFIX "${name}:" DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
