# SPDX-License-Identifier: GPL-3.0-or-later
# orv_add_feature: how a feature folder (and ViewKit) declares its library and
# its QML module in one call. docs/FeatureTemplate.md shows a whole folder.
#
# orv_add_feature(NAME
#     [URI Orv.X]
#     SOURCES ...
#     [QML_FILES ...]
#     [RESOURCES ...]
#     DEPENDS ...)
#
# NAME is the static library (OrvX). Its headers are included as
# "X/Sub/Type.h" from everywhere, through orv_add_library. With QML_FILES the
# library also becomes the QML module URI (version 1.0, under /qt/qml, so
# qmllint and the tests find it in the build's qml/ folder); its plugin target
# is NAMEplugin. The module depends on QtQuick and on the QML module of every
# library in DEPENDS that has one, so DEPENDS is the one list of links. A
# feature without QML files gets no module.
#
# Every library named in DEPENDS must be declared first: the top CMakeLists
# adds the folders in layer order.

function(orv_add_feature name)
    cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;RESOURCES;DEPENDS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "orv_add_feature(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(ARG_QML_FILES AND NOT ARG_URI)
        message(FATAL_ERROR "orv_add_feature(${name}): QML_FILES need a URI")
    endif()
    if(ARG_URI AND NOT ARG_QML_FILES)
        message(FATAL_ERROR "orv_add_feature(${name}): URI ${ARG_URI} without QML_FILES; "
                            "a feature without views has no QML module")
    endif()

    set(qml_dependencies)
    foreach(dependency IN LISTS ARG_DEPENDS)
        if(TARGET ${dependency})
            get_target_property(uri ${dependency} ORV_QML_URI)
            if(uri)
                list(APPEND qml_dependencies ${uri})
            endif()
        elseif(dependency MATCHES "^Orv")
            message(FATAL_ERROR "orv_add_feature(${name}): ${dependency} is not declared yet; "
                                "add its folder before this one in the top CMakeLists.txt")
        endif()
    endforeach()

    orv_add_library(${name} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
    if(NOT ARG_QML_FILES)
        return()
    endif()

    # The QML type registration includes each registered header by its file
    # name, so the module sees every folder that holds one of its sources.
    set(source_folders "${CMAKE_CURRENT_SOURCE_DIR}")
    foreach(source IN LISTS ARG_SOURCES)
        cmake_path(GET source PARENT_PATH folder)
        if(folder)
            list(APPEND source_folders "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES source_folders)
    target_include_directories(${name} PRIVATE ${source_folders})

    # QML files live beside the C++ of their concern (Calculator/CalculatorRow.qml)
    # while the module stays one flat folder: types see each other without
    # imports, and a renderer's URL names the module, not the source folder.
    foreach(qml_file IN LISTS ARG_QML_FILES)
        cmake_path(GET qml_file FILENAME file_name)
        if(NOT qml_file STREQUAL file_name)
            set_source_files_properties(${qml_file} PROPERTIES QT_RESOURCE_ALIAS ${file_name})
        endif()
    endforeach()

    set_target_properties(${name} PROPERTIES ORV_QML_URI ${ARG_URI})
    qt_add_qml_module(${name}
        URI ${ARG_URI}
        VERSION 1.0
        RESOURCE_PREFIX /qt/qml
        # Orv's C++ items derive from Qt Quick's: qmllint needs their types.
        DEPENDENCIES QtQuick ${qml_dependencies}
        QML_FILES ${ARG_QML_FILES}
        RESOURCES ${ARG_RESOURCES}
    )
endfunction()
