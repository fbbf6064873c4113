# Cross build of the shipped 32-bit Windows programs (PE32): the operator's customer-service
# module is a 32-bit library, and the client loads it. Use: -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(DKMR_MINGW_TRIPLET i686-w64-mingw32)
set(DKMR_MINGW_PROCESSOR i686)
set(DKMR_MINGW_WINE wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
