# Cross build of the same programs as 64-bit Windows programs (PE32+). Not shipped: it is the tree
# the Windows tests run in where the machine cannot run 32-bit programs (and so 32-bit Wine).
# Use: -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
set(DKMR_MINGW_TRIPLET x86_64-w64-mingw32)
set(DKMR_MINGW_PROCESSOR x86_64)
set(DKMR_MINGW_WINE /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
