# A path as a man page's text gives it: a backslash, a hyphen (which groff
# would print as a dash) and a blank (where it might break the line) are
# escaped, so that a reader copies the path as it is. The usual paths
# (/usr/share/doc/...) have none of them and stay as they are.
function(nus_man_page_path out path)
  string(REPLACE "\\" "\\e" text "${path}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REPLACE " " "\\ " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A folder given relative to the install prefix, or as it is when absolute,
# as GNUInstallDirs makes its CMAKE_INSTALL_FULL_* values, for a prefix
# known only when the install runs.
function(nus_full_install_dir out prefix dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${prefix}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
