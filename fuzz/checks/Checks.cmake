# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# The checks the fuzzers run, in one list: the fuzzers (fuzz/) and the replay of the committed
# inputs (tests/fuzz/) build the same sources.
set(OKONH_FUZZ_CHECKS_DIR ${CMAKE_CURRENT_LIST_DIR})
# The tests' random tables and their comparisons with scans.
set(OKONH_FUZZ_SUPPORT_DIR ${CMAKE_CURRENT_LIST_DIR}/../../tests/support)
# On the core, the data check and the importer.
set(OKONH_FUZZ_CHECKS
    ${OKONH_FUZZ_CHECKS_DIR}/CodeIndexCheck.cpp
    ${OKONH_FUZZ_CHECKS_DIR}/DataFilesCheck.cpp
    ${OKONH_FUZZ_CHECKS_DIR}/DocumentChecks.cpp
    ${OKONH_FUZZ_CHECKS_DIR}/EncodingCheck.cpp
    ${OKONH_FUZZ_CHECKS_DIR}/FindByCodesCheck.cpp
    ${OKONH_FUZZ_CHECKS_DIR}/KeyReaderCheck.cpp
    ${OKONH_FUZZ_CHECKS_DIR}/PublishedTextCheck.cpp
    ${OKONH_FUZZ_CHECKS_DIR}/ReaderChecks.cpp
    ${OKONH_FUZZ_CHECKS_DIR}/UserTablesCheck.cpp
    ${OKONH_FUZZ_CHECKS_DIR}/WordSearchCheck.cpp
)
# On the settings reader, which needs Qt Core.
set(OKONH_FUZZ_INI_CHECKS
    ${OKONH_FUZZ_CHECKS_DIR}/IniFileCheck.cpp
)
