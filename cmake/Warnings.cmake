# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# Applied to every target of the project; third-party headers come in as system includes.
add_compile_options(-Wall -Wextra -Wpedantic)
if(OKONH_WERROR)
    add_compile_options(-Werror)
endif()
if(OKONH_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()
