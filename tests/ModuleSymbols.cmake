# The web module holds only the browser's own code and takes the rest from the program that loads it:
# every program symbol it calls is exported by the host, and it defines none of the host's symbols
# again (a second copy of a global would be constructed twice when the module loads).
# Run by ctest: cmake -DNM=<nm> -DMODULE=<module file> -DHOST=<program file> -P ModuleSymbols.cmake
cmake_minimum_required(VERSION 3.25)
function(kvr_dynamic_symbols file flags out)
    execute_process(COMMAND ${NM} -D ${flags} ${file} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${file}")
    endif()
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

kvr_dynamic_symbols(${HOST} --defined-only host_lines)
set(host)
foreach(line IN LISTS host_lines)
    if(line MATCHES "^[0-9a-f]+ [A-Za-z] ([^@ ]+)")
        list(APPEND host ${CMAKE_MATCH_1})
    endif()
endforeach()

kvr_dynamic_symbols(${MODULE} --undefined-only needed_lines)
set(missing)
foreach(line IN LISTS needed_lines)
    # The project's own symbols are in namespace kvr (mangled "3kvr").
    if(line MATCHES "U ([^@ ]*3kvr[^@ ]*)" AND NOT CMAKE_MATCH_1 IN_LIST host)
        list(APPEND missing ${CMAKE_MATCH_1})
    endif()
endforeach()

kvr_dynamic_symbols(${MODULE} --defined-only own_lines)
set(twice)
foreach(line IN LISTS own_lines)
    # Weak definitions (inline functions, templates) are shared by the loader; strong ones may not be.
    if(line MATCHES "^[0-9a-f]+ [BDRT] ([^@ ]+)")
        set(name ${CMAKE_MATCH_1})
        if(name IN_LIST host AND NOT name MATCHES "^(_end|_edata|__bss_start)$")
            list(APPEND twice ${name})
        endif()
    endif()
endforeach()

if(missing OR twice)
    list(JOIN missing "\n  " m)
    list(JOIN twice "\n  " t)
    message(FATAL_ERROR "${MODULE} and ${HOST} do not fit:\nneeded, not exported by the program:\n  ${m}\ndefined in both:\n  ${t}")
endif()
list(LENGTH host count)
message(STATUS "${MODULE}: every program symbol it needs is among the ${count} the program exports")
