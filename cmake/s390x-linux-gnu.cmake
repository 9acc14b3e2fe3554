# Cross build for s390x (64-bit, big-endian) with Debian's cross compiler
# (g++-s390x-linux-gnu); what it builds runs under qemu-user. It proves the
# core draws the same pixels on a big-endian machine (tests/cross).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Either of Debian's qemu-user packages, with the cross libraries as the
# guest's root.
find_program(NUS_QEMU_S390X NAMES qemu-s390x qemu-s390x-static)
if(NUS_QEMU_S390X)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NUS_QEMU_S390X} -L /usr/s390x-linux-gnu)
endif()
