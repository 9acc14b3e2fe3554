# Cross build for 64-bit Windows with Debian's MinGW-w64 (the win32 thread
# model: the programs use Windows' own threads, so no pthread library has to
# ship beside them). scripts/build-windows.sh uses it for SDL2 and for the
# programs; what it builds runs under wine (tests/windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-win32)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(NUS_WINE NAMES wine)
if(NUS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NUS_WINE})
endif()
