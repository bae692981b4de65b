# Installs the project into a fresh prefix and checks that both programs and both modules land in one
# folder, where each program finds the other and its modules: KVR-E starts <its folder>/KVR-ECONVERT
# (File > Convert) and loads <its folder>/KVR-E-web.so and KVR-E-graph.so; KVR-ECONVERT starts
# <its folder>/KVR-E when the user returns to the main program. Their shared libraries must resolve.
# Run by ctest: cmake -DBUILD=<build tree> -DPREFIX=<scratch folder> [-DLDD=<ldd>] -P InstallLayout.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

set(failures)
# The folder a running program takes as its own: the real one, behind any link.
function(kvr_program_folder file out)
    file(REAL_PATH ${file} real)
    get_filename_component(folder ${real} DIRECTORY)
    set(${out} ${folder} PARENT_SCOPE)
endfunction()

set(bin ${PREFIX}/bin)
foreach(program KVR-E KVR-ECONVERT)
    if(NOT EXISTS ${bin}/${program} OR IS_DIRECTORY ${bin}/${program})
        list(APPEND failures "${program} is not installed in ${bin}")
        continue()
    endif()
    file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${bin}/${program}
        RESOLVED_DEPENDENCIES_VAR found UNRESOLVED_DEPENDENCIES_VAR unresolved)
    if(unresolved)
        list(APPEND failures "${program} needs libraries that are not found: ${unresolved}")
    endif()
endforeach()
foreach(module KVR-E-web.so KVR-E-graph.so)
    if(NOT EXISTS ${bin}/${module})
        list(APPEND failures "${module} is not installed in ${bin}")
    endif()
endforeach()

# Each program's path to the other, as the program makes it.
if(EXISTS ${bin}/KVR-E AND EXISTS ${bin}/KVR-ECONVERT)
    kvr_program_folder(${bin}/KVR-E main_folder)
    kvr_program_folder(${bin}/KVR-ECONVERT converter_folder)
    foreach(pair "${main_folder}/KVR-ECONVERT" "${main_folder}/KVR-E-web.so" "${main_folder}/KVR-E-graph.so"
                 "${converter_folder}/KVR-E")
        if(NOT EXISTS ${pair})
            list(APPEND failures "${pair} does not resolve")
        endif()
    endforeach()
endif()

file(REMOVE_RECURSE ${PREFIX})
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "KVR-E, KVR-ECONVERT and both modules are installed together in ${bin}")
