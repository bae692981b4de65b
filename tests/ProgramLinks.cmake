# The program and the main window's library link no library of a module loaded on use (by default the
# web engine), directly or through others.
# Run by ctest: cmake -DLINKS=<file listing the libraries they link> [-DPATTERN=<regex> -DWHAT=<name>]
#   -P ProgramLinks.cmake
if(NOT DEFINED PATTERN)
    set(PATTERN "WebEngine|kvr_ui_web|kvr_web")
    set(WHAT "web engine")
endif()
file(STRINGS "${LINKS}" links)
list(LENGTH links count)
if(count LESS 3)
    message(FATAL_ERROR "The program's libraries were not gathered (${LINKS})")
endif()
set(found)
foreach(link IN LISTS links)
    if(link MATCHES "${PATTERN}")
        list(APPEND found "${link}")
    endif()
endforeach()
if(found)
    list(JOIN found ", " names)
    message(FATAL_ERROR "The program links the ${WHAT} library: ${names}")
endif()
message(STATUS "${count} libraries, none of the ${WHAT} library")
