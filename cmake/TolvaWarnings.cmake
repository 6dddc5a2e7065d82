# Common compile settings for every target of the project.
add_library(tolva_options INTERFACE)
target_compile_options(tolva_options INTERFACE -Wall -Wextra)
target_compile_definitions(tolva_options INTERFACE
    QT_NO_CAST_FROM_BYTEARRAY
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
if(TOLVA_WERROR)
    target_compile_options(tolva_options INTERFACE -Werror)
endif()
if(TOLVA_SANITIZE)
    set(_san -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_compile_options(tolva_options INTERFACE ${_san})
    target_link_options(tolva_options INTERFACE ${_san})
endif()

# Sources of one folder (not recursive), headers included so that moc sees them.
function(tolva_glob_sources out)
    set(_all)
    foreach(dir IN LISTS ARGN)
        file(GLOB _found CONFIGURE_DEPENDS
            ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
        list(APPEND _all ${_found})
    endforeach()
    set(${out} ${_all} PARENT_SCOPE)
endfunction()
