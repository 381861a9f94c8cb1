# Cross-compiling the program for 64-bit Windows: clang for MinGW-w64, with the C++ library of Debian's MinGW-w64
# GCC (POSIX threads), which the libraries built with mingw-gcc.cmake share.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET x86_64-w64-mingw32)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# The C++ library has the sized forms of delete, which clang leaves out for Windows unless asked.
set(CMAKE_CXX_FLAGS_INIT "-fsized-deallocation")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld-19")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld-19")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld-19")
# KELVARO_WINDOWS_PREFIXES lists the folders of the libraries built for Windows (Qt, zint, libxlsxwriter).
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $ENV{KELVARO_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
