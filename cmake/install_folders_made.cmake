# Run by `cmake --install` before anything is put in place: notes which of
# the folders the install writes into (and their parents, up to the prefix
# itself) do not exist yet, so that the uninstall target removes those alone.
# The list grows over installs from the same build tree. A staged install
# (DESTDIR, as CPack and package builds make) is not noted: its tree is
# thrown away whole.
#   needs: NUS_INSTALL_FOLDERS (relative to the prefix), NUS_FOLDERS_MADE
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(nus_prefix "${CMAKE_INSTALL_PREFIX}")
set(nus_made)
if(EXISTS "${NUS_FOLDERS_MADE}")
  file(STRINGS "${NUS_FOLDERS_MADE}" nus_made)
endif()
foreach(folder IN LISTS NUS_INSTALL_FOLDERS)
  cmake_path(SET nus_path NORMALIZE "${nus_prefix}/${folder}")
  while(NOT EXISTS "${nus_path}")
    list(APPEND nus_made "${nus_path}")
    get_filename_component(nus_parent "${nus_path}" DIRECTORY)
    if(nus_parent STREQUAL nus_path OR nus_parent STREQUAL "")
      break()
    endif()
    set(nus_path "${nus_parent}")
  endwhile()
endforeach()
list(REMOVE_DUPLICATES nus_made)
list(JOIN nus_made "\n" nus_text)
file(WRITE "${NUS_FOLDERS_MADE}" "${nus_text}\n")
