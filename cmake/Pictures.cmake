# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# The windows' pictures are drawn as SVG but shipped as PNG rendered at build time, once at the
# size they are shown and once at twice that size for high-density screens
# (":/pictures/<name>.png" and ":/pictures/<name>-2x.png"): drawing vector graphics and their
# lettering at start-up costs more than a window with text takes to appear, and the program then
# needs no SVG library at all.
#
#   okonh_add_pictures(<target> <resource name> <name>=<size>[:opaque] ...)
#
# <size> is WIDTHxHEIGHT or one number for a square; <name>.svg lies in resources/pictures. An
# opaque picture (one without a transparent pixel) is stored as BMP instead (<name>.bmp,
# <name>-2x.bmp): the resource compiler packs the plain pixels smaller than PNG does, and they
# read back several times faster, which counts for a large picture shown at start-up.
function(okonh_add_pictures target resource)
    set(source_dir ${PROJECT_SOURCE_DIR}/resources/pictures)
    set(output_dir ${CMAKE_CURRENT_BINARY_DIR}/pictures)
    set(files)
    foreach(entry IN LISTS ARGN)
        if(NOT entry MATCHES "^([a-z0-9-]+)=([0-9]+)(x([0-9]+))?(:opaque)?$")
            message(FATAL_ERROR "okonh_add_pictures: '${entry}' is not <name>=<size>[:opaque]")
        endif()
        set(name ${CMAKE_MATCH_1})
        set(width ${CMAKE_MATCH_2})
        set(height "${CMAKE_MATCH_4}")
        set(suffix png)
        if("${CMAKE_MATCH_5}" STREQUAL ":opaque")
            set(suffix bmp)
        endif()
        if("${height}" STREQUAL "")
            set(height ${width})
        endif()
        math(EXPR width2 "${width} * 2")
        math(EXPR height2 "${height} * 2")
        set(svg ${source_dir}/${name}.svg)
        set(png ${output_dir}/${name}.${suffix})
        set(png2 ${output_dir}/${name}-2x.${suffix})
        add_custom_command(
            OUTPUT ${png} ${png2}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
            COMMAND okonh-render-icon ${svg} ${png} ${width}x${height}
            COMMAND okonh-render-icon ${svg} ${png2} ${width2}x${height2}
            DEPENDS okonh-render-icon ${svg}
            COMMENT "Rendering the picture ${name}"
            VERBATIM)
        list(APPEND files ${png} ${png2})
    endforeach()
    qt_add_resources(${target} ${resource} PREFIX "/pictures" BASE ${output_dir} FILES ${files})
endfunction()
