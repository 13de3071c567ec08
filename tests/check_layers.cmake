cmake_minimum_required(VERSION 3.25)
# Keeps the layers apart (run by CTest). The arrows, as the README draws them:
#   common <- archive <- the core parts of access, card, lists, output, backup, import, stock,
#   and the report tool
#          <- widgets <- the windows of each folder <- app
# Checked for every include of one of our headers:
#  - common includes only common; archive only common and archive; backup (a core module with
#    no windows) only common, archive, the password store's core, the movement journal's name
#    (stock) and backup; the import's core only common, archive, the card's core rules, the
#    barcodes' check digits and import (its preview window is a window as any other); the goods'
#    core (lots, first-expired-first-out, the movement journal, the alerts' settings) only
#    common, archive, the INI file of access, the card's core rules, the lists' scan, the
#    barcodes' core and stock; the barcodes' core (check digits, GS1, reading and drawing codes,
#    label sheets, what a card's label says) only common, archive and codes;
#  - a core source (and the report tool) includes no UI source of ours, and no Qt header
#    outside QtCore;
#  - widgets includes core sources and widgets, never a window;
#  - a window includes core sources, widgets and the windows of its own folder; besides, the
#    card window opens the list, output, goods (stock) and label (codes) windows, the list
#    windows, the movements window and the labels print through output, the list windows open
#    the goods and label windows, the goods window the webcam reader and the labels, the webcam
#    reader (codes) uses the card's camera, and the export window opens the import's preview;
#  - only src/app, the build's tools of src/tools and the entry point src/main.cpp include
#    "app/...".
# Called with SRC_DIR, QT_HEADERS (the Qt include root), CORE_SOURCES and UI_SOURCES
# (lists joined with "|").
string(REPLACE "|" ";" core_sources "${CORE_SOURCES}")
string(REPLACE "|" ";" ui_sources "${UI_SOURCES}")
set(failures "")

# The windows a window of each folder may include besides its own folder's.
set(windows_of_card lists output stock codes)
set(windows_of_stock output codes)
set(windows_of_lists output stock codes)
set(windows_of_output import)
set(windows_of_codes card output)

function(is_ui path out)
    if(path IN_LIST ui_sources OR path MATCHES "\\.ui$")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE all_sources "${SRC_DIR}/*.h" "${SRC_DIR}/*.cpp" "${SRC_DIR}/*.ui")
foreach(source IN LISTS all_sources)
    file(RELATIVE_PATH rel "${SRC_DIR}" "${source}")
    if(rel MATCHES "^(app|tools)/" OR rel STREQUAL "main.cpp")
        continue()
    endif()
    string(REGEX REPLACE "/.*" "" folder "${rel}")
    is_ui("${source}" source_ui)
    file(STRINGS "${source}" lines REGEX "(#include|<header>) *[\"<]?[a-z]+/")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "[\"<>]([a-z]+)/([A-Za-z0-9_/]+\\.h)")
            continue()
        endif()
        set(to "${CMAKE_MATCH_1}")
        set(header "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
        if(NOT EXISTS "${SRC_DIR}/${header}")
            continue() # a system header such as <sys/stat.h>
        endif()
        is_ui("${SRC_DIR}/${header}" to_ui)
        set(broken "")
        if(to STREQUAL "app")
            set(broken "the top layer")
        elseif(folder STREQUAL "common" AND NOT to STREQUAL "common")
            set(broken "a layer above common")
        elseif(folder STREQUAL "archive" AND NOT to MATCHES "^(common|archive)$")
            set(broken "a layer above the archive")
        elseif(folder STREQUAL "backup" AND (to_ui OR NOT to MATCHES "^(common|archive|access|stock|backup)$"))
            set(broken "a layer the backups do not use")
        elseif(folder STREQUAL "import" AND NOT source_ui AND
               (to_ui OR NOT to MATCHES "^(common|archive|card|stock|codes|import)$"))
            set(broken "a layer the import does not use")
        elseif(folder STREQUAL "stock" AND NOT source_ui AND
               (to_ui OR NOT (to MATCHES "^(common|archive|card|lists|codes|stock)$" OR
                              header MATCHES "^access/(ini_file|access_error)\\.h$")))
            set(broken "a layer the goods do not use")
        elseif(folder STREQUAL "codes" AND NOT source_ui AND
               (to_ui OR NOT to MATCHES "^(common|archive|codes)$"))
            set(broken "a layer the barcodes do not use")
        elseif(folder STREQUAL "widgets" AND to_ui AND NOT to STREQUAL "widgets")
            set(broken "a window")
        elseif(to_ui AND NOT to STREQUAL "widgets")
            if(NOT source_ui OR folder STREQUAL "cli")
                set(broken "a UI file from core")
            elseif(NOT to STREQUAL folder AND NOT to IN_LIST windows_of_${folder})
                set(broken "a window of another folder")
            endif()
        elseif(to STREQUAL "widgets" AND (NOT source_ui OR folder STREQUAL "cli"))
            set(broken "a UI file from core")
        endif()
        if(broken)
            list(APPEND failures "${rel} includes ${broken}: ${line}")
        endif()
    endforeach()
endforeach()

foreach(source IN LISTS core_sources)
    # Generated files (moc, uic) live in the build tree and are not ours to check.
    if(NOT source MATCHES "^${SRC_DIR}/" OR NOT EXISTS "${source}")
        continue()
    endif()
    file(RELATIVE_PATH rel "${SRC_DIR}" "${source}")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(header "${CMAKE_MATCH_1}")
            if(header MATCHES "^ui_" OR "${SRC_DIR}/${header}" IN_LIST ui_sources)
                list(APPEND failures "${rel} (core) includes a UI file: ${header}")
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z0-9_]*)(/[^>]*)?>")
            set(header "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
            if(header MATCHES "^Qt[A-Za-z]+/")
                if(NOT header MATCHES "^QtCore/")
                    list(APPEND failures "${rel} (core) includes a Qt UI header: <${header}>")
                endif()
            elseif(NOT EXISTS "${QT_HEADERS}/QtCore/${header}")
                list(APPEND failures "${rel} (core) includes a header outside QtCore: <${header}>")
            endif()
        endif()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
message(STATUS "Layers respected: ${SRC_DIR}")
