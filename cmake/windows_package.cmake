# The Windows programs' resources (the icon, drawn at the build by the
# program's own code, the version information and the manifest) and the ZIP that ships
# them: nusteligon-VERSION-windows-x86_64.zip with both programs, the
# licence and LEGGIMI.txt, its dates from SOURCE_DATE_EPOCH.

# A double click opens no console window.
set_target_properties(nusteligon PROPERTIES WIN32_EXECUTABLE ON)

# The icon drawer must run on this machine: a native build provides it.
set(NUS_MAKE_ICON "" CACHE FILEPATH "nus-make-icon of a native build, for the Windows build")
if(NOT EXISTS "${NUS_MAKE_ICON}")
  message(FATAL_ERROR "The Windows build needs NUS_MAKE_ICON: the nus-make-icon program of a "
                      "native build (scripts/build-windows.sh makes one)")
endif()
find_program(NUS_ICOTOOL icotool REQUIRED)
find_program(NUS_ZIP zip REQUIRED)

set(nus_win_dir ${PROJECT_BINARY_DIR}/windows)
set(nus_ico ${nus_win_dir}/nusteligon.ico)
# The sizes Explorer shows, the largest stored as PNG inside the icon.
add_custom_command(
  OUTPUT ${nus_ico}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${nus_win_dir}/icon
  COMMAND "${NUS_MAKE_ICON}" 16 ${nus_win_dir}/icon/16.png 24 ${nus_win_dir}/icon/24.png
          32 ${nus_win_dir}/icon/32.png 48 ${nus_win_dir}/icon/48.png
          64 ${nus_win_dir}/icon/64.png 256 ${nus_win_dir}/icon/256.png
  COMMAND "${NUS_ICOTOOL}" -c -o ${nus_ico} ${nus_win_dir}/icon/16.png ${nus_win_dir}/icon/24.png
          ${nus_win_dir}/icon/32.png ${nus_win_dir}/icon/48.png ${nus_win_dir}/icon/64.png
          -r ${nus_win_dir}/icon/256.png
  DEPENDS "${NUS_MAKE_ICON}"
  COMMENT "Drawing the Windows icon")
add_custom_target(nus-windows-icon DEPENDS ${nus_ico})

# The copyright line of LICENSE, as the version information's.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE NUS_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

# nus_windows_resources(TARGET DESCRIPTION)
function(nus_windows_resources target description)
  set(NUS_RC_NAME ${target})
  set(NUS_RC_DESCRIPTION "${description}")
  set(NUS_RC_ICON "1 ICON \"${nus_ico}\"")
  set(rc ${nus_win_dir}/${target}.rc)
  set(NUS_RC_MANIFEST ${nus_win_dir}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/dist/windows/nusteligon.manifest ${NUS_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/dist/windows/nusteligon.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} nus-windows-icon)
endfunction()
nus_windows_resources(nusteligon "NUSTELIGON in lire ed euro")
nus_windows_resources(nusteligon-replay "NUSTELIGON replay tool")

# The ZIP's date: SOURCE_DATE_EPOCH at configure time, else the last commit's.
set(nus_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT nus_epoch MATCHES "^[0-9]+$")
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE nus_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT nus_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "The Windows ZIP needs SOURCE_DATE_EPOCH (no git commit to take it from)")
endif()

file(WRITE ${nus_win_dir}/epoch "${nus_epoch}")  # for tests/hardening/check_pe.sh

set(NUS_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/nusteligon-${PROJECT_VERSION}-windows-x86_64.zip)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/LEGGIMI.txt ${nus_win_dir}/LEGGIMI.txt.in @ONLY)
add_custom_command(
  OUTPUT ${NUS_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -DZIP=${NUS_ZIP} -DOUT=${NUS_WINDOWS_ZIP} -DSTAGE=${nus_win_dir}/zip -DEPOCH=${nus_epoch}
          -DPROGRAMS=$<TARGET_FILE:nusteligon>$<SEMICOLON>$<TARGET_FILE:nusteligon-replay>
          -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DREADME=${nus_win_dir}/LEGGIMI.txt.in
          -P ${PROJECT_SOURCE_DIR}/cmake/windows_zip.cmake
  DEPENDS nusteligon nusteligon-replay ${PROJECT_SOURCE_DIR}/LICENSE ${nus_win_dir}/LEGGIMI.txt.in
          ${PROJECT_SOURCE_DIR}/cmake/windows_zip.cmake
  COMMENT "Packing ${NUS_WINDOWS_ZIP}" VERBATIM)
add_custom_target(nusteligon-windows-zip ALL DEPENDS ${NUS_WINDOWS_ZIP})
