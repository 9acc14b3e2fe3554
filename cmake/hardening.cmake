# Release builds are hardened the way Debian builds its packages
# (dpkg-buildflags with hardening=+all): position-independent executables,
# read-only relocations resolved at start, stack protector, fortified libc
# calls and control-flow protection. Debug builds stay as they are.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

option(NUS_HARDEN "Harden Release and RelWithDebInfo builds" ON)
# What the build's ELF check expects of the programs.
set(NUS_HARDENED OFF)
set(NUS_FORTIFIED OFF)
set(NUS_CF_PROTECTED OFF)

if(NUS_HARDEN AND NOT EMSCRIPTEN)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
    set(NUS_HARDENED ON)
  endif()
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)

  set(nus_when "$<CONFIG:Release,RelWithDebInfo>")
  add_compile_options("$<${nus_when}:-fstack-protector-strong>"
                      "$<${nus_when}:-Wformat>" "$<${nus_when}:-Werror=format-security>")
  check_cxx_compiler_flag(-fcf-protection NUS_HAVE_CF_PROTECTION)
  if(NUS_HAVE_CF_PROTECTION)
    add_compile_options("$<${nus_when}:-fcf-protection>")
    set(NUS_CF_PROTECTED ON)
  endif()
  # The fortified calls do their own checks of sizes, which the sanitizers'
  # interceptors would not see; a sanitizer build leaves them out.
  if(NOT NUS_SANITIZE AND NOT NUS_WITH_FUZZ)
    # Undefined first: some compilers define it already, at another level.
    set(NUS_FORTIFY_OPTIONS "$<${nus_when}:-U_FORTIFY_SOURCE>" "$<${nus_when}:-D_FORTIFY_SOURCE=2>")
    add_compile_options(${NUS_FORTIFY_OPTIONS})
    set(NUS_FORTIFIED ON)
  endif()
  # ELF only; a PE gets its own (cmake/windows.cmake).
  if(NOT WIN32)
    add_link_options("$<${nus_when}:LINKER:-z,relro>" "$<${nus_when}:LINKER:-z,now>")
  endif()
endif()
