# Only the workspace writes the open database: a core source that assigns, clears, resets or
# appends to one of those session fields fails this check, unless the line below names its file and
# the fields it may write. The current swimmer, meet and standard are the workspace's own members.
# Run by ctest: cmake -DCORE=<the src/core folder> -P CurrentValueWriters.cmake
set(fields "gDB|gDBPath|gDBName|gDBOpen")
set(write "[.>](${fields})[ \t]*(=[^=]|\\.clear\\(|\\.reset\\(|\\.swap\\(|\\.append\\(|\\+\\+|--|\\[[^]]*\\][ \t]*=[^=])")
# A reference bound to a field writes it through another name.
set(alias "&[ \t]*[A-Za-z_][A-Za-z_0-9]*[ \t]*=[ \t]*[A-Za-z_][A-Za-z_0-9]*[.>](${fields})[ \t]*(;|$)")

# File name, then the fields its lines may write.
set(allowed
    # The workspace itself.
    "Workspace[A-Za-z]*\\.cpp" ".*")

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
