# vantrel_assemble(<target> SOURCE <file.asm> OUTPUT <file.ch8> [SYMBOLS <file.sym>])
# Assembles SOURCE (relative to the calling CMakeLists.txt) into OUTPUT
# (relative to its build directory) with vantrel-asm, as part of the default
# build; SYMBOLS (also relative to the build directory) gets the symbol table,
# which names the source as SOURCE was given. The program is assembled again whenever the source or the assembler
# changes. Tests that read the program should add_dependencies() on <target>.
function(vantrel_assemble target)
    cmake_parse_arguments(A "" "SOURCE;OUTPUT;SYMBOLS" "" ${ARGN})
    if(NOT A_SOURCE OR NOT A_OUTPUT)
        message(FATAL_ERROR "vantrel_assemble(${target}) needs SOURCE and OUTPUT")
    endif()
    get_filename_component(source ${A_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(output ${A_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    get_filename_component(output_dir ${output} DIRECTORY)
    file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${source})
    set(outputs ${output})
    set(symbols_option)
    if(A_SYMBOLS)
        get_filename_component(symbols ${A_SYMBOLS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
        list(APPEND outputs ${symbols})
        set(symbols_option --symbols=${symbols})
    endif()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
        COMMAND vantrel-asm ${symbols_option} ${A_SOURCE} ${output}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        DEPENDS ${source} vantrel-asm
        COMMENT "Assembling ${shown}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
