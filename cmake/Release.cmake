# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# What the programs, the man pages and the software-centre entry say about the release and
# where to reach its makers, each read from the one file that holds it.

# The date of a changelog trailer (" -- name <address>  Tue, 22 Dec 2026 ...") as YYYY-MM-DD.
function(okonh_changelog_date trailer out)
    if(NOT trailer MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        message(FATAL_ERROR "debian/changelog: no date in the trailer \"${trailer}\"")
    endif()
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months "${CMAKE_MATCH_2}" month)
    if(month LESS 0)
        message(FATAL_ERROR "debian/changelog: unknown month in \"${trailer}\"")
    endif()
    math(EXPR month "${month} + 1")
    if(month LESS 10)
        set(month 0${month})
    endif()
    if(day LESS 10)
        set(day 0${day})
    endif()
    set(${out} ${year}-${month}-${day} PARENT_SCOPE)
endfunction()

# The newest entry of the package history is the release being built; its date is the date of
# the man pages and of the release in the metainfo, so that two builds of one commit agree.
set(OKONH_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${OKONH_CHANGELOG}
                                                             ${PROJECT_SOURCE_DIR}/resources/about/maker.json)
file(STRINGS ${OKONH_CHANGELOG} okonh_changelog_top LIMIT_COUNT 1)
if(NOT okonh_changelog_top MATCHES "^okonh \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "debian/changelog starts with \"${okonh_changelog_top}\": "
                        "add an entry for ${PROJECT_VERSION} at the top (dch -v ${PROJECT_VERSION})")
endif()

file(STRINGS ${OKONH_CHANGELOG} okonh_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
okonh_changelog_date("${okonh_changelog_trailer}" OKONH_RELEASE_DATE)

# The About window's site and support address are the only ones the program has: --help, the
# man pages and the metainfo send users there too.
file(READ ${PROJECT_SOURCE_DIR}/resources/about/maker.json okonh_maker)
string(JSON OKONH_HOME_PAGE GET "${okonh_maker}" site address)
string(JSON OKONH_SUPPORT_ADDRESS GET "${okonh_maker}" mail address)

# Every release of the history, newest first, as the metainfo lists them.
set(OKONH_METAINFO_RELEASES "")
set(okonh_release_version "")
file(STRINGS ${OKONH_CHANGELOG} okonh_changelog_lines REGEX "^(okonh \\(| -- )")
foreach(line IN LISTS okonh_changelog_lines)
    if(line MATCHES "^okonh \\(([^)]+)\\)")
        set(okonh_release_version ${CMAKE_MATCH_1})
    elseif(okonh_release_version)
        okonh_changelog_date("${line}" date)
        string(APPEND OKONH_METAINFO_RELEASES
               "    <release version=\"${okonh_release_version}\" date=\"${date}\"/>\n")
        set(okonh_release_version "")
    endif()
endforeach()
string(REGEX REPLACE "\n$" "" OKONH_METAINFO_RELEASES "${OKONH_METAINFO_RELEASES}")

# --version repeats the licence's own notice.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE OKONH_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
