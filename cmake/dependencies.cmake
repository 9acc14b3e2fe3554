# Every library and package file the build needs is looked for through these
# two, never with find_package or pkg_check_modules of its own: one that is
# missing stops the configure with what to install, or which option leaves
# out the part that needs it; one that is found is written down with the
# file it was found by (dependencies.txt in the build tree), which the
# Debian build's check (tests/debian) reads back against Build-Depends.
#
#   nus_find_package(NAME OPTION <option> PACKAGE <debian package>
#                    [TARGET <imported target>] [ARGS <find_package args>...])
#   nus_pkg_check_module(PREFIX MODULE <module> OPTION <option> PACKAGE <package>)
#   nus_found_file(NAME FILE)  (a file the build reads, such as a font)
# The lines of dependencies.txt: SCOPE NAME FILE, tab-separated.
# OPTION names the switch that builds without it (-D<option>=OFF); ALWAYS
# when nothing does.

function(nus_missing name option package)
  if(option STREQUAL "ALWAYS")
    set(off "")
  else()
    set(off ", or configure with -D${option}=OFF to build without what needs it")
  endif()
  message(FATAL_ERROR "${name} not found: install the Debian package ${package} "
                      "(scripts/install-deps.sh)${off}")
endfunction()

# Each is for the machine the programs are built for ("host"), unless the
# folder sets NUS_FOUND_FOR to "build": the build's own tools, which run on
# the build machine and take that machine's libraries in a cross build.
function(nus_found_file name file)
  set(scope host)
  if(NUS_FOUND_FOR)
    set(scope ${NUS_FOUND_FOR})
  endif()
  set_property(GLOBAL APPEND PROPERTY NUS_FOUND_FILES "${scope}\t${name}\t${file}")
endfunction()

# The file an imported target stands for: its config file when found by
# one, else its library, else its first header folder.
function(nus_target_file out name target)
  if(${name}_CONFIG)
    set(${out} "${${name}_CONFIG}" PARENT_SCOPE)
    return()
  endif()
  foreach(property IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_NOCONFIG
                   IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION_DEBUG)
    get_target_property(location ${target} ${property})
    if(location)
      set(${out} "${location}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(item IN LISTS links includes)
    if(IS_ABSOLUTE "${item}" AND EXISTS "${item}")
      set(${out} "${item}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

macro(nus_find_package nus_name)
  cmake_parse_arguments(nus_fp "" "OPTION;PACKAGE;TARGET" "ARGS" ${ARGN})
  find_package(${nus_name} ${nus_fp_ARGS} QUIET)
  if(NOT ${nus_name}_FOUND)
    nus_missing(${nus_name} ${nus_fp_OPTION} ${nus_fp_PACKAGE})
  endif()
  set(nus_fp_target "${nus_fp_TARGET}")
  if(NOT nus_fp_target)
    set(nus_fp_target ${nus_name}::${nus_name})
  endif()
  if(NOT TARGET ${nus_fp_target})
    message(FATAL_ERROR "${nus_name} was found but defines no ${nus_fp_target}")
  endif()
  nus_target_file(nus_fp_file ${nus_name} ${nus_fp_target})
  nus_found_file(${nus_name} "${nus_fp_file}")
endmacro()

macro(nus_pkg_check_module nus_prefix)
  cmake_parse_arguments(nus_pm "" "MODULE;OPTION;PACKAGE" "" ${ARGN})
  find_package(PkgConfig QUIET)
  if(NOT PKG_CONFIG_FOUND)
    nus_missing(pkg-config ${nus_pm_OPTION} pkgconf)
  endif()
  nus_found_file(pkg-config "${PKG_CONFIG_EXECUTABLE}")
  pkg_check_modules(${nus_prefix} QUIET IMPORTED_TARGET GLOBAL ${nus_pm_MODULE})
  if(NOT ${nus_prefix}_FOUND)
    nus_missing("${nus_pm_MODULE} (pkg-config)" ${nus_pm_OPTION} ${nus_pm_PACKAGE})
  endif()
  nus_target_file(nus_pm_file ${nus_prefix} PkgConfig::${nus_prefix})
  nus_found_file(${nus_pm_MODULE} "${nus_pm_file}")
endmacro()

# Written once the whole tree is configured (the top CMakeLists.txt calls it).
function(nus_write_found_files)
  get_property(lines GLOBAL PROPERTY NUS_FOUND_FILES)
  list(REMOVE_DUPLICATES lines)
  list(JOIN lines "\n" text)
  file(WRITE "${PROJECT_BINARY_DIR}/dependencies.txt" "${text}\n")
endfunction()
