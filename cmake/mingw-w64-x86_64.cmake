# Cross-building kormak.exe for 64-bit Windows on Linux with mingw-w64:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The -posix thread model gives std::mutex and std::thread (GoogleTest needs them); linking
# -static puts its runtime into the .exe, which then runs without any DLL of the toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# File sizes past 2 GiB: the C runtime's struct stat is 32 bits wide otherwise.
set(CMAKE_CXX_FLAGS_INIT -D_FILE_OFFSET_BITS=64)
# Test programs (and GoogleTest's discovery of their tests) run under wine; its own debug
# output would be mixed into what the tests read.
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all wine)
