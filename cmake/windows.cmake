# What the Windows tree builds on: zlib from Debian's mingw-w64 package; minizip and pugixml
# compiled from their Debian source packages (scripts/deb-sources.sh unpacks them); GoogleTest
# from Debian's source package of it.
set(DKMR_DEB_SRC "${CMAKE_BINARY_DIR}/deb-src" CACHE PATH "Folder holding the unpacked Debian source packages (zlib, pugixml)")
# The host's payload builder (a Linux program of the Linux tree): the payload is made on the
# build machine.
set(DKMR_MAKE_PAYLOAD "" CACHE FILEPATH "The Linux tree's dkmr_make_payload")

file(GLOB _zlib_src LIST_DIRECTORIES true "${DKMR_DEB_SRC}/zlib-*")
file(GLOB _pugixml_src LIST_DIRECTORIES true "${DKMR_DEB_SRC}/pugixml-*")
if(NOT _zlib_src OR NOT _pugixml_src)
  message(FATAL_ERROR "Debian sources of zlib and pugixml not found in ${DKMR_DEB_SRC}: run scripts/deb-sources.sh")
endif()
list(GET _zlib_src 0 _zlib_src)
list(GET _pugixml_src 0 _pugixml_src)

find_library(DKMR_ZLIB NAMES libz.a z REQUIRED)
add_library(ZLIB::ZLIB UNKNOWN IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${DKMR_ZLIB})

set(_mz ${_zlib_src}/contrib/minizip)
add_library(dkmr_minizip STATIC ${_mz}/ioapi.c ${_mz}/unzip.c ${_mz}/zip.c ${_mz}/iowin32.c)
target_include_directories(dkmr_minizip SYSTEM PUBLIC ${_mz})
target_compile_options(dkmr_minizip PRIVATE -w)
target_link_libraries(dkmr_minizip PUBLIC ZLIB::ZLIB)
add_library(PkgConfig::MINIZIP ALIAS dkmr_minizip)

add_library(dkmr_pugixml STATIC ${_pugixml_src}/src/pugixml.cpp)
target_include_directories(dkmr_pugixml SYSTEM PUBLIC ${_pugixml_src}/src)
add_library(pugixml::pugixml ALIAS dkmr_pugixml)

set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
# (it names its targets GTest::gtest, GTest::gtest_main, GTest::gmock...)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Tests run under Wine in one throw-away prefix that a setup test creates (tests/wine/prefix).
# dkmr_wine_test(<target> [GUI]) adds the program as one test; GUI tests get the rig's display.
set(DKMR_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH "Throw-away Wine prefix for the tests")
# Wine links the prefix's user folders (Desktop, Documents...) to the home folder's: the tests get
# a home of their own so that nothing reaches the real one, and Wine's menu builder is off so that
# shortcuts made in the prefix do not become desktop entries of the machine.
set(DKMR_WINE_HOME "${CMAKE_BINARY_DIR}/wine-home")
set(DKMR_LINUX_TREE "" CACHE PATH "A built Linux tree (its stand-in operator site serves the Wine tests)")
# The Wine that runs this tree's programs is the toolchain's emulator: Debian's `wine` starts
# 32-bit Wine whenever it is installed, so a 64-bit tree names the 64-bit loader itself and runs in
# a 64-bit prefix.
set(DKMR_WINE_LOADER ${CMAKE_CROSSCOMPILING_EMULATOR})
set(_wine_width_env)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_wine_width_env WINEARCH=win64 WINELOADER=${DKMR_WINE_LOADER})
endif()
set(DKMR_WINE_ENV
  WINEPREFIX=${DKMR_WINE_PREFIX} HOME=${DKMR_WINE_HOME} WINEDEBUG=-all WINE=${DKMR_WINE_LOADER}
  ${_wine_width_env} "WINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d")
function(dkmr_wine_test target)
  cmake_parse_arguments(W "GUI" "" "" ${ARGN})
  add_test(NAME ${target} COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/run.sh $<TARGET_FILE:${target}>)
  set_tests_properties(${target} PROPERTIES ENVIRONMENT "${DKMR_WINE_ENV}"
                       FIXTURES_REQUIRED wine_prefix LABELS wine)
  if(W_GUI)
    set_tests_properties(${target} PROPERTIES RESOURCE_LOCK wine_display)
  endif()
endfunction()
# Every test of the Windows tree runs under Wine (the emulator above), in the prefix the setup test
# makes first, with the tests' own settings.
function(add_test)
  _add_test(${ARGV})
  cmake_parse_arguments(T "" "NAME" "" ${ARGV})
  if(T_NAME AND NOT T_NAME STREQUAL "wine_prefix_setup")
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${DKMR_WINE_ENV}" FIXTURES_REQUIRED wine_prefix
                                              LABELS wine)
  endif()
endfunction()
# Existing test folders keep their gtest_discover_tests calls: here each program is one test.
function(gtest_discover_tests target)
  dkmr_wine_test(${target})
endfunction()

# Every COM method we implement is called by the system through its tables with the system's
# calling convention; in a 32-bit tree an override that leaves it off must fail to build, not
# corrupt the caller's stack at run time. The compiler is checked for that here, once per tree.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_probe ${CMAKE_CURRENT_LIST_DIR}/checks/com_override_convention.cpp)
  try_compile(_right_convention_builds ${CMAKE_BINARY_DIR}/checks/com_right SOURCES ${_probe}
              COMPILE_DEFINITIONS -DQUERY_CONVENTION=STDMETHODCALLTYPE OUTPUT_VARIABLE _right_out)
  try_compile(_wrong_convention_builds ${CMAKE_BINARY_DIR}/checks/com_wrong SOURCES ${_probe}
              COMPILE_DEFINITIONS -DQUERY_CONVENTION= OUTPUT_VARIABLE _wrong_out)
  if(NOT _right_convention_builds)
    message(FATAL_ERROR "The calling-convention check does not build as written:\n${_right_out}")
  endif()
  if(_wrong_convention_builds)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} accepts a COM override without the system's calling convention")
  endif()
endif()

# A player build: stripped programs (the debug sections are most of a program's size), signed
# when the operator gives a code-signing certificate. Every program and library the players get
# is signed as soon as it is linked, so that the installer's payload packs the signed files.
option(DKMR_STRIP "Strip the programs of their symbols and debug information" OFF)
if(DKMR_STRIP)
  add_link_options(-s)
endif()
set(DKMR_SIGN_PKCS12 "" CACHE FILEPATH "Code-signing certificate and key (PKCS#12); empty: the programs are not signed")
set(DKMR_SIGN_PASSWORD_FILE "" CACHE FILEPATH "File holding the certificate's password; empty: none")
set(DKMR_SIGN_TIMESTAMP "" CACHE STRING "RFC 3161 time-stamp server for the signatures; empty: none")
function(dkmr_sign_program target)
  if(DKMR_SIGN_PKCS12)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh ${DKMR_SIGN_PKCS12} "${DKMR_SIGN_PASSWORD_FILE}"
              "${DKMR_SIGN_TIMESTAMP}" $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
