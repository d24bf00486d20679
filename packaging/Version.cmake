# The release: the version and date of debian/changelog's newest entry, which the packages take
# too, so that the programs and the packages cannot differ. TOVU_VERSION is what the programs'
# --version says: the release, and for a git checkout that is not its tag ("v<release>", clean)
# what `git describe` makes of it, so that a build between releases says so.
set(tovu_changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set(tovu_months_of_year Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tovu_changelog})
file(READ ${tovu_changelog} tovu_changelog_text)
if(NOT tovu_changelog_text MATCHES "^tovu-critterden \\(([0-9]+(\\.[0-9]+)*)\\) ")
  message(FATAL_ERROR "debian/changelog's first line names no release of tovu-critterden")
endif()
set(TOVU_RELEASE ${CMAKE_MATCH_1})
# The newest entry's trailer line is the first: " -- Name <address>  Fri, 18 Dec 2026 04:30:00 +0000".
if(NOT tovu_changelog_text MATCHES "\n -- [^\n]*>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog's newest entry has no trailer line with its date")
endif()
set(tovu_day ${CMAKE_MATCH_1})
set(tovu_year ${CMAKE_MATCH_3})
list(FIND tovu_months_of_year ${CMAKE_MATCH_2} tovu_month)
if(tovu_month LESS 0)
  message(FATAL_ERROR "debian/changelog's newest entry has no month in its date")
endif()
math(EXPR tovu_month "${tovu_month} + 1")
if(tovu_month LESS 10)
  set(tovu_month 0${tovu_month})
endif()
string(LENGTH ${tovu_day} tovu_day_digits)
if(tovu_day_digits EQUAL 1)
  set(tovu_day 0${tovu_day})
endif()
set(TOVU_RELEASE_DATE ${tovu_year}-${tovu_month}-${tovu_day})

set(TOVU_VERSION ${TOVU_RELEASE})
find_program(TOVU_GIT git)
if(TOVU_GIT AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/../.git)
  execute_process(COMMAND ${TOVU_GIT} describe --tags --match "v[0-9]*" --dirty --always
    WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/.. OUTPUT_VARIABLE tovu_described
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE tovu_git_failed)
  if(NOT tovu_git_failed AND NOT tovu_described STREQUAL "v${TOVU_RELEASE}")
    set(TOVU_VERSION "${TOVU_RELEASE} (not a release: git ${tovu_described})")
  endif()
  # Configured again when the checkout moves, so that the version said follows it.
  execute_process(COMMAND ${TOVU_GIT} rev-parse --absolute-git-dir
    WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/.. OUTPUT_VARIABLE tovu_git_dir
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  foreach(moved ${tovu_git_dir}/logs/HEAD)
    if(EXISTS ${moved})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${moved})
    endif()
  endforeach()
endif()
