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

# AUTOMOC decides whether to run again from the headers it saw last time, so a new Q_OBJECT
# header picked up by a glob would get no moc code until something else changed ("undefined
# reference to vtable" after a merge). When a target's list of sources changes, configure
# removes its autogen step's stamp, so the step runs again in the same build.
function(tolva_autogen_follows_sources)
    foreach(dir IN LISTS ARGN)
        get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        get_property(_bindir DIRECTORY ${dir} PROPERTY BINARY_DIR)
        foreach(target IN LISTS _targets)
            get_target_property(_type ${target} TYPE)
            get_target_property(_automoc ${target} AUTOMOC)
            if(NOT _automoc OR _type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
                continue()
            endif()
            get_target_property(_sources ${target} SOURCES)
            list(JOIN _sources "\n" _text)
            set(_list ${CMAKE_BINARY_DIR}/autogen-sources/${target}.txt)
            set(_old "")
            if(EXISTS ${_list})
                file(READ ${_list} _old)
            endif()
            if(NOT _old STREQUAL "${_text}\n")
                file(WRITE ${_list} "${_text}\n")
                get_target_property(_autogen_dir ${target} AUTOGEN_BUILD_DIR)
                if(NOT _autogen_dir)
                    set(_autogen_dir ${_bindir}/${target}_autogen)
                endif()
                file(REMOVE ${_autogen_dir}/timestamp)
            endif()
        endforeach()
    endforeach()
endfunction()
