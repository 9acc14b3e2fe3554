# Run by `cmake --install`: writes the desktop entry with the installed
# program's full path, since menus start programs without the user's PATH
# (an install under /opt/nusteligon would otherwise give an entry that
# cannot start), and installs it.
#   needs: NUS_DESKTOP_TEMPLATE, NUS_DESKTOP_OUT, NUS_BINDIR, NUS_APPLICATIONS_DIR
#   (the last two relative to the prefix)
set(nus_program "${CMAKE_INSTALL_PREFIX}/${NUS_BINDIR}/nusteligon")
if(nus_program MATCHES "^[A-Za-z0-9/._+-]+$")
  set(NUS_DESKTOP_EXEC "${nus_program}")
else()
  # A quoted argument as the desktop entry format has it: ", `, $ and \
  # escaped inside the quotes, then every \ escaped again for the string
  # value the line is; % is doubled, being the field codes' sign.
  string(REPLACE "\\" "\\\\" nus_quoted "${nus_program}")
  string(REPLACE "\"" "\\\"" nus_quoted "${nus_quoted}")
  string(REPLACE "`" "\\`" nus_quoted "${nus_quoted}")
  string(REPLACE "$" "\\$" nus_quoted "${nus_quoted}")
  string(REPLACE "\\" "\\\\" nus_quoted "${nus_quoted}")
  string(REPLACE "%" "%%" nus_quoted "${nus_quoted}")
  set(NUS_DESKTOP_EXEC "\"${nus_quoted}\"")
endif()
configure_file("${NUS_DESKTOP_TEMPLATE}" "${NUS_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${NUS_APPLICATIONS_DIR}" TYPE FILE
     FILES "${NUS_DESKTOP_OUT}")
