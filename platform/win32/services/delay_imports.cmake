# Delay-import libraries: a program linked with one names the library in its import table but
# loads it on the first call of one of its functions, so that the program decides where it comes
# from (RestrictLibrarySearchToSystem). Made here, when the tree is configured, from the
# toolchain's own import library, with every function it names.
#
# dkmr_delay_import(<var> <library>): sets <var> to what a program links for the delay-import
# library of <library> ("iphlpapi" for libiphlpapi.a and IPHLPAPI.DLL).
#
# The 32-bit linker drops an import stub's code when the program calls the function only through
# its import pointer (__imp_), as the system headers' declarations do. For a delay import that
# code is what the pointer first points at, the jump into the loader: dropped, the first call
# goes to address 0. So a 32-bit program also links a linker script naming every stub, which keeps
# them all (a few dozen kilobytes).
find_program(DKMR_DLLTOOL NAMES ${DKMR_MINGW_TRIPLET}-dlltool REQUIRED)
find_program(DKMR_NM NAMES ${DKMR_MINGW_TRIPLET}-nm REQUIRED)

function(dkmr_delay_import var library)
  find_library(DKMR_IMPLIB_${library} NAMES lib${library}.a REQUIRED)
  set(dir ${CMAKE_BINARY_DIR}/delay_imports)
  set(out ${dir}/lib${library}_delay.a)
  set(stubs ${dir}/lib${library}_stubs.ld)
  if(NOT EXISTS ${out} OR ${DKMR_IMPLIB_${library}} IS_NEWER_THAN ${out} OR
     (CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT EXISTS ${stubs}))
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND ${DKMR_NM} -g --defined-only ${DKMR_IMPLIB_${library}}
                    OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot list the functions of ${DKMR_IMPLIB_${library}}")
    endif()
    # The functions are the text symbols that have an import pointer (__imp_<symbol>); a 32-bit
    # library decorates them with a leading underscore and, for stdcall, @<bytes>.
    string(REGEX MATCHALL "[0-9a-fA-F]+ I __imp_[^\n]+" pointers "${symbols}")
    set(def "LIBRARY ${library}.dll\nEXPORTS\n")
    foreach(p ${pointers})
      string(REGEX REPLACE "^[0-9a-fA-F]+ I __imp_" "" name "${p}")
      if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        string(REGEX REPLACE "^_" "" name "${name}")
      endif()
      if(NOT name MATCHES "^_?_?(head|lib32|lib64)_")
        string(APPEND def "${name}\n")
      endif()
    endforeach()
    file(WRITE ${dir}/${library}.def "${def}")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      # The stubs' symbols: a leading underscore, and the @<bytes> of stdcall kept.
      string(REGEX REPLACE "^LIBRARY [^\n]*\nEXPORTS\n" "" names "${def}")
      string(REGEX REPLACE "([^\n]+)\n" "\"_\\1\" " names "${names}")
      file(WRITE ${stubs} "EXTERN(${names})\n")
    endif()
    set(kill_at)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(kill_at --kill-at)  # the library's own names carry no @<bytes>
    endif()
    execute_process(COMMAND ${DKMR_DLLTOOL} ${kill_at} --input-def ${dir}/${library}.def
                            --dllname ${library}.dll --output-delaylib ${out}
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot make the delay-import library of ${library}: ${err}")
    endif()
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Before the library, so that the stubs it names are taken from it.
    set(${var} ${stubs} ${out} PARENT_SCOPE)
  else()
    set(${var} ${out} PARENT_SCOPE)
  endif()
endfunction()
