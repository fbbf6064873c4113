# Fuzz builds (FUZZ=ON, clang).
#
# Every C and C++ object of the build is compiled with AddressSanitizer, UndefinedBehaviorSanitizer
# (undefined behaviour is fatal) and the fuzzer's coverage, so a fuzz target sees the product code
# it links (platform, common, installer ...) exactly as it sees its own sources.
#
# A target is registered in tests/fuzz/<area>/CMakeLists.txt with
#
#   dkmr_fuzz_target(<name> SOURCES <files...> [LIBS <libraries...>] [INCLUDES <folders...>])
#
# An executable added there directly (add_executable with -fsanitize=fuzzer) is found as well.
# Beside the area's CMakeLists.txt, by convention:
#   corpus/<name>/     seed inputs (small files; the fuzzer never writes here)
#   <name>.dict        a libFuzzer dictionary (optional)
#   <name>.options     extra libFuzzer flags, one per line, e.g. -max_len=8192 (optional)
# After configuring, <build>/fuzz-targets.tsv lists every target (name, program, area folder);
# the target "fuzz-targets" builds them all. scripts/fuzz-smoke.sh and scripts/fuzz-long.sh run
# what that list holds.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "FUZZ=ON needs clang (configure a fresh build folder with CC=clang CXX=clang++)")
endif()

foreach(flag -fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link
             -fno-omit-frame-pointer)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:${flag}>)
endforeach()
add_link_options(-fsanitize=address,undefined)

function(dkmr_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(NOT F_SOURCES)
    message(FATAL_ERROR "dkmr_fuzz_target(${name}): no SOURCES")
  endif()
  add_executable(${name} ${F_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${F_INCLUDES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# Lists every executable of the tests/fuzz/<area> folders into fuzz-targets.tsv and makes the
# target "fuzz-targets" build them. Called once, after every folder has been added.
function(dkmr_fuzz_collect)
  file(GLOB areas LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/fuzz/*)
  set(rows "")
  set(names "")
  foreach(area ${areas})
    if(NOT IS_DIRECTORY ${area} OR NOT EXISTS ${area}/CMakeLists.txt)
      continue()
    endif()
    get_property(targets DIRECTORY ${area} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_options(${t} PRIVATE -fsanitize=fuzzer)
        string(APPEND rows "${t}\t$<TARGET_FILE:${t}>\t${area}\n")
        list(APPEND names ${t})
      endif()
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz-targets.tsv CONTENT "${rows}")
  add_custom_target(fuzz-targets)
  if(names)
    add_dependencies(fuzz-targets ${names})
  endif()
endfunction()
