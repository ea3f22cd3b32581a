# Cross-builds native 64-bit Windows programs with Debian's MinGW-w64
# compilers, the POSIX-threads flavour (std::thread needs it). Every
# program is linked statically, so that it imports only Windows' own DLLs
# and runs from wherever it is unpacked.
#
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZESTAWNICA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZESTAWNICA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZESTAWNICA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZESTAWNICA_MINGW_TRIPLE}-windres)

# Headers and libraries only from the MinGW tree and the folders given to
# the build (the cross-built third-party libraries), never the machine's
# own; programs (compilers, scripts) from the machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZESTAWNICA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthread linked in: none of their DLLs stands
# beside the program on a user's machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
