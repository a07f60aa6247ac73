# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# The project's own compile and link options live on one interface target that each target of
# the project links privately, so nothing leaks into third-party code or into the flags of
# whoever builds okonh as part of something else.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

add_library(okonh_options INTERFACE)
add_library(okonh::options ALIAS okonh_options)
target_compile_features(okonh_options INTERFACE cxx_std_20)
target_compile_options(okonh_options INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${OKONH_WERROR}>:-Werror>)

if(OKONH_SANITIZE)
    target_compile_options(okonh_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(okonh_options INTERFACE -fsanitize=address,undefined)
endif()

# Position-independent whatever the hardening: the static libraries also go into the modules the
# command opens on demand, which are shared objects. -fPIC would let GCC assume any of their
# functions can be interposed and so never inline them; they only ever end up inside our own
# programs and modules.
check_pie_supported(LANGUAGES CXX)
set_property(TARGET okonh_options PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
target_compile_options(okonh_options INTERFACE -fno-semantic-interposition)

# The hardening a Debian build gives a program. Fortification needs optimisation and would only
# blur what the sanitizers report, so it is left out of those builds.
if(OKONH_HARDENING)
    target_compile_options(okonh_options INTERFACE -fstack-protector-strong)
    check_cxx_compiler_flag(-fstack-clash-protection OKONH_HAVE_STACK_CLASH_PROTECTION)
    if(OKONH_HAVE_STACK_CLASH_PROTECTION)
        target_compile_options(okonh_options INTERFACE -fstack-clash-protection)
    endif()
    if(NOT OKONH_SANITIZE)
        target_compile_definitions(okonh_options INTERFACE
            $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    endif()
    target_link_options(okonh_options INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()

# Fails the configuration when a target of the project was added without the options above.
function(okonh_check_options dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
            get_target_property(libs ${target} LINK_LIBRARIES)
            if(NOT "okonh::options" IN_LIST libs)
                message(FATAL_ERROR "${target} (${dir}) does not link okonh::options")
            endif()
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        okonh_check_options(${subdir})
    endforeach()
endfunction()
