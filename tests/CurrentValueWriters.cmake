# Only the workspace writes what is open and who is current: a core source that assigns, clears,
# resets or appends to one of those session fields fails this check, unless the line below names
# its file and the fields it may write.
# Run by ctest: cmake -DCORE=<the src/core folder> -P CurrentValueWriters.cmake
set(fields "gDB|gDBPath|gDBName|gDBOpen|gStdTable|gStdYear|gStdDesc|gStdDesig|gRsStandard")
set(write "[.>](${fields})[ \t]*(=[^=]|\\.clear\\(|\\.reset\\(|\\.swap\\(|\\.append\\(|\\+\\+|--|\\[[^]]*\\][ \t]*=[^=])")
# A reference bound to a field writes it through another name.
set(alias "&[ \t]*[A-Za-z_][A-Za-z_0-9]*[ \t]*=[ \t]*[A-Za-z_][A-Za-z_0-9]*[.>](${fields})[ \t]*(;|$)")

# File name, then the fields its lines may write.
set(allowed
    # The workspace itself.
    "Workspace[A-Za-z]*\\.cpp" ".*"
    "Standards\\.cpp" "gStdTable|gStdYear|gStdDesc|gStdDesig|gRsStandard"
    # The session's own teardown at the program's end lets the standard's cursor go.
    "Session\\.cpp" "gRsStandard")

file(GLOB_RECURSE sources "${CORE}/*.cpp" "${CORE}/*.h")
set(found 0)
foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    set(may "")
    set(rest ${allowed})
    while(rest)
        list(POP_FRONT rest pattern fieldsAllowed)
        if(name MATCHES "^(${pattern})$")
            set(may "${fieldsAllowed}")
        endif()
    endwhile()
    file(STRINGS "${source}" lines REGEX "(${write})|(${alias})")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*//")
            continue()
        endif()
        if(line MATCHES "${write}")
            set(field "${CMAKE_MATCH_1}")
        elseif(line MATCHES "const[ \t]")
            continue()
        else()
            string(REGEX MATCH "${alias}" hit "${line}")
            set(field "${CMAKE_MATCH_1}")
        endif()
        if(may AND field MATCHES "^(${may})$")
            continue()
        endif()
        string(STRIP "${line}" shown)
        message("${source}: writes ${field}: ${shown}")
        math(EXPR found "${found} + 1")
    endforeach()
endforeach()
if(found GREATER 0)
    message(FATAL_ERROR "${found} write(s) of a current value outside the workspace")
endif()
list(LENGTH sources count)
message("${count} core sources: no current value is written outside the workspace")
