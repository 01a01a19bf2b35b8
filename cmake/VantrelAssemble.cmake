# vantrel_assemble(<target> SOURCE <file.asm> OUTPUT <file.ch8>)
# Assembles SOURCE (relative to the calling CMakeLists.txt) into OUTPUT
# (relative to its build directory) with vantrel-asm, as part of the default
# build. The program is assembled again whenever the source or the assembler
# changes. Tests that read the program should add_dependencies() on <target>.
function(vantrel_assemble target)
    cmake_parse_arguments(A "" "SOURCE;OUTPUT" "" ${ARGN})
    if(NOT A_SOURCE OR NOT A_OUTPUT)
        message(FATAL_ERROR "vantrel_assemble(${target}) needs SOURCE and OUTPUT")
    endif()
    get_filename_component(source ${A_SOURCE} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(output ${A_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    get_filename_component(output_dir ${output} DIRECTORY)
    file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${source})
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
        COMMAND vantrel-asm ${source} ${output}
        DEPENDS ${source} vantrel-asm
        COMMENT "Assembling ${shown}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
