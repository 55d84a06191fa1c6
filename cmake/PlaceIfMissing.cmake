# Places a file the viewer needs beside its executable, but only when none is there: the file then belongs to
# the user, and a rebuild must keep the profiles and settings made since.
#
#   cmake -DSOURCE=<file> -DDESTINATION=<file> [-DSQLITE3=<sqlite3 tool>] -P PlaceIfMissing.cmake
#
# Without SQLITE3 the source is copied. With it, the source is an SQL script and the destination the SQLite
# database that the tool builds from it. The file is made under a temporary name and renamed when complete,
# so that a failed or interrupted build never leaves a partial file that later builds would take as the
# user's.

foreach(argument SOURCE DESTINATION)
    if(NOT DEFINED ${argument})
        message(FATAL_ERROR "PlaceIfMissing.cmake needs -D${argument}=<file>")
    endif()
endforeach()

if(EXISTS "${DESTINATION}" OR IS_SYMLINK "${DESTINATION}")
    return()
endif()

get_filename_component(folder "${DESTINATION}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
string(RANDOM LENGTH 8 suffix)
set(partial "${DESTINATION}.${suffix}.partial")

if(DEFINED SQLITE3)
    execute_process(
        # -init /dev/null: the user's own start-up file of the tool must not change what is built.
        COMMAND "${SQLITE3}" -batch -bail -init /dev/null "${partial}"
        INPUT_FILE "${SOURCE}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        file(REMOVE "${partial}")
        message(FATAL_ERROR "Cannot build ${DESTINATION} from ${SOURCE}: ${result}\n${output}")
    endif()
else()
    file(COPY_FILE "${SOURCE}" "${partial}" RESULT result)
    if(NOT result EQUAL 0)
        file(REMOVE "${partial}")
        message(FATAL_ERROR "Cannot copy ${SOURCE} to ${DESTINATION}: ${result}")
    endif()
endif()

# Another build in the same folder may have placed the file meanwhile: theirs stays.
file(RENAME "${partial}" "${DESTINATION}" NO_REPLACE RESULT result)
file(REMOVE "${partial}")
if(result EQUAL 0)
    message(STATUS "Placed ${DESTINATION}")
endif()
