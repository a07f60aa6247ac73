# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# The windows' pictures are drawn as SVG but shipped as pixels rendered at build time, once at
# the size they are shown and once at twice that size for high-density screens
# (":/pictures/<name>.pixels" and ":/pictures/<name>-2x.pixels", see ui/common/PixelFile.h):
# drawing vector graphics and their lettering at start-up costs more than a window with text
# takes to appear, decoding PNG costs milliseconds for the About picture, and the program needs
# no SVG library at all.
#
#   okonh_add_pictures(<target> <resource name> <name>=<size> ...)
#
# <size> is WIDTHxHEIGHT or one number for a square; <name>.svg lies in resources/pictures.
function(okonh_add_pictures target resource)
    set(source_dir ${PROJECT_SOURCE_DIR}/resources/pictures)
    set(output_dir ${CMAKE_CURRENT_BINARY_DIR}/pictures)
    set(files)
    set(dense)
    foreach(entry IN LISTS ARGN)
        if(NOT entry MATCHES "^([a-z0-9-]+)=([0-9]+)(x([0-9]+))?$")
            message(FATAL_ERROR "okonh_add_pictures: '${entry}' is not <name>=<size>")
        endif()
        set(name ${CMAKE_MATCH_1})
        set(width ${CMAKE_MATCH_2})
        set(height "${CMAKE_MATCH_4}")
        if("${height}" STREQUAL "")
            set(height ${width})
        endif()
        math(EXPR width2 "${width} * 2")
        math(EXPR height2 "${height} * 2")
        set(svg ${source_dir}/${name}.svg)
        set(png ${output_dir}/${name}.pixels)
        set(png2 ${output_dir}/${name}-2x.pixels)
        add_custom_command(
            OUTPUT ${png} ${png2}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
            COMMAND okonh-render-icon ${svg} ${png} ${width}x${height}
            COMMAND okonh-render-icon ${svg} ${png2} ${width2}x${height2}
            DEPENDS okonh-render-icon ${svg}
            COMMENT "Rendering the picture ${name}"
            VERBATIM)
        list(APPEND files ${png})
        list(APPEND dense ${png2})
    endforeach()
    # The pictures for ordinary screens are stored as they are and read in place at start-up,
    # no copy made; the larger ones for dense screens are packed.
    qt_add_resources(${target} ${resource} PREFIX "/pictures" BASE ${output_dir} FILES ${files}
        OPTIONS --no-compress)
    qt_add_resources(${target} ${resource}_dense PREFIX "/pictures" BASE ${output_dir}
        FILES ${dense})
endfunction()
