# The hardened release build: the programs' ELF headers are read back.
if(NUS_HARDENED)
  set(nus_elf_expect)
  if(NUS_FORTIFIED)
    list(APPEND nus_elf_expect --fortify)
  endif()
  if(NUS_CF_PROTECTED AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
    list(APPEND nus_elf_expect --cet ${CMAKE_CXX_COMPILER}
         ${PROJECT_BINARY_DIR}/CMakeFiles/nus_core.dir ${PROJECT_BINARY_DIR}/platform ${PROJECT_BINARY_DIR}/frontend ${PROJECT_BINARY_DIR}/replay)
  endif()
  add_test(NAME hardening.elf_headers
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_elf.sh ${nus_elf_expect} --
                   $<TARGET_FILE:nusteligon> $<TARGET_FILE:nusteligon-replay>)
endif()
