# The version and the release date are written in one place, the newest entry
# of debian/changelog; the project's version (the programs' --version, the
# man pages, the AppStream release, CPack's package) and the date of the man
# pages and of the release are read from it here, before project().
# Sets NUS_VERSION (1.0) and NUS_RELEASE_DATE (2026-12-23).
set(nus_changelog "${CMAKE_CURRENT_LIST_DIR}/../debian/changelog")
file(STRINGS "${nus_changelog}" nus_changelog_head LIMIT_COUNT 1)
# A native package's version, without epoch or Debian revision: the
# project's own numbers.
if(NOT nus_changelog_head MATCHES "^nusteligon \\(([0-9]+(\\.[0-9]+)*)\\) ")
  message(FATAL_ERROR "debian/changelog: its first line names no version of nusteligon "
                      "as 'nusteligon (1.2) ...': '${nus_changelog_head}'")
endif()
set(NUS_VERSION "${CMAKE_MATCH_1}")
# The entry's trailer line: " -- Name <address>  Wed, 23 Dec 2026 08:00:00 +0000".
file(STRINGS "${nus_changelog}" nus_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT nus_changelog_trailer MATCHES
   ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: the newest entry's trailer line has no date "
                      "as ' -- Name <address>  Wed, 23 Dec 2026 08:00:00 +0000': "
                      "'${nus_changelog_trailer}'")
endif()
set(nus_day "${CMAKE_MATCH_1}")
set(nus_year "${CMAKE_MATCH_3}")
set(nus_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND nus_months "${CMAKE_MATCH_2}" nus_month)
if(nus_month LESS 0)
  message(FATAL_ERROR "debian/changelog: '${CMAKE_MATCH_2}' is not a month's name")
endif()
math(EXPR nus_month "${nus_month} + 1")
if(nus_month LESS 10)
  set(nus_month "0${nus_month}")
endif()
if(nus_day LESS 10)
  set(nus_day "0${nus_day}")
endif()
set(NUS_RELEASE_DATE "${nus_year}-${nus_month}-${nus_day}")
# A new entry configures the build again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${nus_changelog}")
