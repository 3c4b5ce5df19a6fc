# Warnings for every Kazelo target; KAZELO_WERROR turns them into errors (CI sets it).
option(KAZELO_WERROR "Treat warnings as errors" OFF)

function(kazelo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KAZELO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
