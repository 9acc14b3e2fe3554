# The Windows build (cmake/x86_64-w64-mingw32.cmake, scripts/build-windows.sh):
# static programs that need no DLL beside them, the PE's own hardening and a
# build that gives the same bytes twice.

# Windows 7 and later: condition variables and one-time initialisation.
add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX
                        # Windows handles are not inherited unless asked; the
                        # C library's flag for that is the one O_CLOEXEC means.
                        O_CLOEXEC=_O_NOINHERIT)
# No build folder's path inside the programs.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

# The C and C++ runtimes and the stack protector's library linked in; files
# opened in binary mode unless asked otherwise (a script's bytes are bytes,
# not text, and a 0x1A must not end it; the standard streams stay text, as
# a Windows console expects); ASLR with 64-bit addresses, DEP; no time stamp
# in the PE header.
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=binmode.o
                OUTPUT_VARIABLE NUS_MINGW_BINMODE OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS "${NUS_MINGW_BINMODE}")
  message(FATAL_ERROR "MinGW-w64's binmode.o not found (${NUS_MINGW_BINMODE})")
endif()
add_link_options(-static -fstack-protector-strong ${NUS_MINGW_BINMODE}
                 LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat
                 LINKER:--no-insert-timestamp "$<$<CONFIG:Release>:-s>")
