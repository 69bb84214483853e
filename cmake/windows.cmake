# The Windows build, made on Linux: where the DLLs its programs need come from,
# and how its tests run, under wine in a prefix of the build's own.

# The MinGW runtime DLLs the compiled programs and Qt link against.
set(SCOPELUNE_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler does not know where ${dll} is")
    endif()
    list(APPEND SCOPELUNE_MINGW_RUNTIME ${path})
endforeach()

find_package(Qt6 REQUIRED COMPONENTS Core)
get_filename_component(SCOPELUNE_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)

# Wine reaches the build machine's files through drive Z:.
set(dll_folders ${SCOPELUNE_QT_PREFIX}/bin)
foreach(dll IN LISTS SCOPELUNE_MINGW_RUNTIME)
    get_filename_component(folder ${dll} DIRECTORY)
    list(APPEND dll_folders ${folder})
endforeach()
list(REMOVE_DUPLICATES dll_folders)
list(TRANSFORM dll_folders PREPEND "Z:")
list(JOIN dll_folders ";" SCOPELUNE_WINE_DLL_PATH)

set(SCOPELUNE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
set(SCOPELUNE_WINERUN ${CMAKE_BINARY_DIR}/winerun.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/winerun.sh.in ${SCOPELUNE_WINERUN} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
# Tests share one wine server, which the suite's last test ends.
set(CMAKE_CROSSCOMPILING_EMULATOR ${SCOPELUNE_WINERUN} --shared-server)
