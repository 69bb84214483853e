# scopelune_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [GUI] [QT_MAIN] [OWN_MAIN]
#                    [ON_DISPLAY] [ENVIRONMENT VAR=value] [RESOURCE_LOCK name])
# One GoogleTest executable, registered with CTest test by test. Tests that hold
# the same RESOURCE_LOCK never run at the same time.
# GUI (or QT_MAIN) gives the test a main that creates the QApplication first, on
# the offscreen platform unless QT_QPA_PLATFORM says otherwise: it needs no display.
# Every test runs with D-Bus autolaunch off (DBUS_SESSION_BUS_ADDRESS).
# OWN_MAIN links no main: the test's sources bring theirs.
# ON_DISPLAY runs the test under wine on an X server of its own, for tests that
# open the system's own windows, which wine makes only on a display; one such
# test at a time, in a wine prefix they share.
find_package(GTest)
include(GoogleTest)

function(scopelune_add_test name)
    cmake_parse_arguments(ARG "GUI;QT_MAIN;OWN_MAIN;ON_DISPLAY" "RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    # Helpers every test may use, such as tests/common/scopedlocale.h, and what
    # they know of the system the tests run on.
    if(NOT TARGET scopelune_test_common)
        if(WIN32)
            set(system_texts systemtexts_windows.cpp)
        else()
            set(system_texts systemtexts_posix.cpp)
        endif()
        add_library(scopelune_test_common STATIC
            ${PROJECT_SOURCE_DIR}/tests/common/${system_texts}
            ${PROJECT_SOURCE_DIR}/tests/common/systemtexts.h
            ${PROJECT_SOURCE_DIR}/tests/common/eventually.h
            ${PROJECT_SOURCE_DIR}/tests/common/filecontent.cpp
            ${PROJECT_SOURCE_DIR}/tests/common/filecontent.h
            ${PROJECT_SOURCE_DIR}/tests/common/qtprinters.h)
        target_include_directories(scopelune_test_common PUBLIC ${PROJECT_SOURCE_DIR}/tests/common)
    endif()
    target_link_libraries(${name} PRIVATE scopelune_test_common)
    if(ARG_QT_MAIN OR ARG_GUI)
        if(NOT TARGET scopelune_qt_test_main)
            find_package(Qt6 REQUIRED COMPONENTS Widgets)
            add_library(scopelune_qt_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/common/qttestmain.cpp)
            target_link_libraries(scopelune_qt_test_main PUBLIC Qt6::Widgets GTest::gmock)
        endif()
        set(test_main scopelune_qt_test_main)
    elseif(ARG_OWN_MAIN)
        set(test_main)
    else()
        set(test_main GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${test_main})
    # The discovered tests get their properties through a generated script that
    # flattens lists, so only one variable would arrive: refuse more.
    list(LENGTH ARG_ENVIRONMENT variables)
    if(variables GREATER 1)
        message(FATAL_ERROR "${name}: give at most one ENVIRONMENT variable")
    endif()
    # An empty value would be lost in that script too, and shift the pairs after it.
    # No test reaches the session bus of the machine, nor starts one: a desktop's
    # bus, or the one dbus-launch (dbus-x11) starts for a program that finds
    # none and that outlives the test. The address is one no D-Bus library can
    # connect to, so that none looks further.
    set(properties PROPERTIES ENVIRONMENT_MODIFICATION "DBUS_SESSION_BUS_ADDRESS=set:disabled:")
    if(ARG_ENVIRONMENT)
        list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
    if(ARG_ON_DISPLAY AND SCOPELUNE_WINERUN)
        # It fails by itself 20 s before its timeout, with what it showed.
        set(timeout 300)
        math(EXPR deadline "${timeout} - 20")
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
            "${PROJECT_SOURCE_DIR}/tests/common/windows_ondisplay.sh;${SCOPELUNE_WINERUN};${CMAKE_BINARY_DIR}/wine-display;${deadline}")
        list(APPEND properties TIMEOUT ${timeout})
        set(ARG_RESOURCE_LOCK wine_display)
    endif()
    if(ARG_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    set(discovery_timeout 5)
    if(SCOPELUNE_WINERUN)
        # Under wine; the first listing also makes the wine prefix.
        list(APPEND properties FIXTURES_REQUIRED wine)
        set(discovery_timeout 120)
    endif()
    # Cases are named by their name generators, not by their values.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${discovery_timeout}
                         NO_PRETTY_VALUES ${properties})
endfunction()
