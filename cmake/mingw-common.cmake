# What both Windows cross builds share (Debian's mingw-w64, posix thread model, so that
# std::thread and std::mutex exist). The toolchain file of each width sets DKMR_MINGW_TRIPLET and
# DKMR_MINGW_PROCESSOR and the Wine loader that runs its programs (DKMR_MINGW_WINE), then includes
# this one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${DKMR_MINGW_PROCESSOR})
set(CMAKE_C_COMPILER ${DKMR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DKMR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DKMR_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${DKMR_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Programs carry their C++ runtime and thread library: nothing to ship beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR ${DKMR_MINGW_WINE})
