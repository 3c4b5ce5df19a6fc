# kazelo_wayland_protocols(<target> <protocol.xml>...)
#
# A static library <target> of the client glue that wayland-scanner writes for each protocol
# file: <name>-client-protocol.h (its folder is the library's public include directory) and
# <name>-protocol.c, with libwayland-client linked. The glue is C: the project enables C where
# Wayland is built.
function(kazelo_wayland_protocols target)
    find_package(PkgConfig REQUIRED)
    if(NOT TARGET PkgConfig::KAZELO_WAYLAND_CLIENT)
        pkg_check_modules(KAZELO_WAYLAND_CLIENT REQUIRED IMPORTED_TARGET GLOBAL wayland-client)
    endif()
    pkg_get_variable(scanner wayland-scanner wayland_scanner)
    if(NOT scanner)
        message(FATAL_ERROR "wayland-scanner not found (Debian: libwayland-dev)")
    endif()

    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
    set(sources)
    foreach(xml IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH xml BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
        cmake_path(GET xml STEM LAST_ONLY name)
        set(header ${dir}/${name}-client-protocol.h)
        set(code ${dir}/${name}-protocol.c)
        add_custom_command(
            OUTPUT ${header} ${code}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${scanner} client-header ${xml} ${header}
            COMMAND ${scanner} private-code ${xml} ${code}
            DEPENDS ${xml}
            VERBATIM)
        list(APPEND sources ${header} ${code})
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${dir})
    target_link_libraries(${target} PUBLIC PkgConfig::KAZELO_WAYLAND_CLIENT)
endfunction()
