# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Compiles po/ru.po into the source that carries it in the program (cmake -P), and fails the
# build on a catalogue that is broken, lags behind okonh.pot, or holds an entry not translated
# or marked fuzzy: such a message would reach the windows in English.
foreach(v MSGFMT MSGCMP PO POT MO OUT)
    if(NOT DEFINED ${v})
        message(FATAL_ERROR "Catalogue.cmake: ${v} not given")
    endif()
endforeach()

execute_process(COMMAND ${MSGFMT} --check --statistics -o ${MO} ${PO}
    RESULT_VARIABLE failed ERROR_VARIABLE statistics)
if(failed)
    message(FATAL_ERROR "${PO} does not compile:\n${statistics}")
endif()
if(statistics MATCHES "fuzzy|untranslated")
    message(FATAL_ERROR "${PO}: every message needs its translation, none fuzzy: ${statistics}"
        "Translate them and remove the fuzzy marks (scripts/update-po.sh brings new ones in).")
endif()
execute_process(COMMAND ${MSGCMP} ${PO} ${POT}
    RESULT_VARIABLE failed ERROR_VARIABLE missing)
if(failed)
    message(FATAL_ERROR "${PO} lacks messages of ${POT}:\n${missing}")
endif()
file(READ ${PO} po)
# The program counts Russian forms by this rule itself.
if(NOT po MATCHES [["Plural-Forms: nplurals=3; plural=\(n%10==1 && n%100!=11 \? 0 : n%10>=2 && n%10<=4 && \(n%100<10 \|\| n%100>=20\) \? 1 : 2\);\\n"]])
    message(FATAL_ERROR "${PO}: the header must give the Russian plural forms the program uses")
endif()

file(READ ${MO} bytes HEX)
string(LENGTH "${bytes}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.new
"// Made from po/ru.po by cmake/Catalogue.cmake.
extern \"C\" const unsigned char okonh_russian_catalogue[] = {
${bytes}0};
extern \"C\" const unsigned long okonh_russian_catalogue_size = ${size};
")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
