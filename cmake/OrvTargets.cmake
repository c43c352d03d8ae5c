# SPDX-License-Identifier: GPL-3.0-or-later
# Shared compile settings and helpers for Orv's libraries, tests and benchmarks.

add_library(orv_compile_options INTERFACE)
target_compile_options(orv_compile_options INTERFACE -Wall -Wextra -Wpedantic)
# Stricter warnings for the code we write; the code moc, rcc and qmlcachegen
# generate is not ours to keep clean, so it gets only the ones above.
set(ORV_STRICT_WARNINGS -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override
    -Wcast-qual -Wformat=2 -Wimplicit-fallthrough)

# Called at the end of the directory that made `target`, when every generator
# has added its sources: gives the target's own (non-generated) sources the
# strict warnings.
function(_orv_apply_strict_warnings target)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        get_source_file_property(generated ${source} GENERATED)
        if(generated OR source MATCHES "^\\$<" OR source MATCHES "\\.(qml|js|qrc)$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source OUTPUT_VARIABLE absolute)
        cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${absolute}" in_build_tree)
        if(NOT in_build_tree)
            set_property(SOURCE ${source} DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
                APPEND PROPERTY COMPILE_OPTIONS ${ORV_STRICT_WARNINGS})
        endif()
    endforeach()
endfunction()

macro(_orv_defer_strict_warnings target)
    cmake_language(DEFER CALL _orv_apply_strict_warnings ${target})
endmacro()
if(ORV_WERROR)
    target_compile_options(orv_compile_options INTERFACE -Werror)
    # With optimisation GCC reports moves of std::variant and std::optional
    # members as reads of uninitialised memory; keep the warning, not the failure.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(orv_compile_options INTERFACE
            $<$<NOT:$<CONFIG:Debug>>:-Wno-error=maybe-uninitialized>)
    endif()
endif()
if(ORV_SANITIZE)
    # vptr checks give false reports across Qt's shared libraries.
    set(_orv_sanitizers -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    target_compile_options(orv_compile_options INTERFACE ${_orv_sanitizers})
    target_link_options(orv_compile_options INTERFACE ${_orv_sanitizers})
endif()
# The test build links some 250 executables, each carrying the debug information
# of every library it links: uncompressed they filled a 20 GB build folder and
# ran a machine out of disk. Compressed at link time only, so compiled objects
# (and the compiler cache) stay as they are.
target_link_options(orv_compile_options INTERFACE
    $<$<CONFIG:Debug>:LINKER:--compress-debug-sections=zlib>)
target_compile_definitions(orv_compile_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS)

# orv_add_library(NAME SOURCES ... [DEPENDS ...])
# One static library per folder; headers are included as "Folder/Type.h".
function(orv_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/Orv")
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE orv_compile_options)
    _orv_defer_strict_warnings(${name})
endfunction()

# orv_add_test_at_2x(NAME): a second run "NAME_2x" of the gui test NAME, its
# "screenshots" case only, drawn at twice the density (QT_SCALE_FACTOR=2).
function(orv_add_test_at_2x name)
    get_test_property(${name} ENVIRONMENT env)
    add_test(NAME ${name}_2x COMMAND ${name} screenshots)
    set_tests_properties(${name}_2x PROPERTIES LABELS gui TIMEOUT 300
        ENVIRONMENT "${env};QT_SCALE_FACTOR=2")
endfunction()

# _orv_test_cases(SOURCE OUT): the test functions of the QtTest class in SOURCE
# (every "void name()" under its "private Q_SLOTS:", without the set-up and
# clean-up functions and the "_data" tables).
function(_orv_test_cases source out)
    file(READ "${source}" text)
    string(FIND "${text}" "private Q_SLOTS:" slots_at)
    if(slots_at EQUAL -1)
        message(FATAL_ERROR "${source}: no \"private Q_SLOTS:\" section to split")
    endif()
    string(SUBSTRING "${text}" ${slots_at} -1 text)
    string(FIND "${text}" "\n};" class_end)
    string(SUBSTRING "${text}" 0 ${class_end} text)
    string(FIND "${text}" "\nprivate:" private_at)
    if(NOT private_at EQUAL -1)
        string(SUBSTRING "${text}" 0 ${private_at} text)
    endif()
    string(REGEX MATCHALL "\n    void [A-Za-z0-9_]+\\(\\)" declarations "${text}")
    set(cases)
    foreach(declaration IN LISTS declarations)
        string(REGEX REPLACE ".*void ([A-Za-z0-9_]+).*" "\\1" case "${declaration}")
        if(NOT case MATCHES "^(initTestCase|cleanupTestCase|init|cleanup)$|_data$")
            list(APPEND cases ${case})
        endif()
    endforeach()
    set(${out} ${cases} PARENT_SCOPE)
endfunction()

# orv_add_test(NAME SOURCES ... LABEL unit|gui|x11 [PARTS N] [DEPENDS ...])
# unit: no display; gui: Qt's offscreen platform; x11: the Xvfb display that
# scripts/test.sh starts (DISPLAY comes from the environment).
# PARTS N registers the cases of the first source as N tests, NAME_part1 ...
# NAME_partN, dealt out in turn: each part has the whole time limit, so a long
# x11 test does not run out of time on a loaded runner, and a new case needs
# no list to be run.
function(orv_add_test name)
    cmake_parse_arguments(ARG "" "LABEL;PARTS" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_LABEL MATCHES "^(unit|gui|x11)$")
        message(FATAL_ERROR "orv_add_test(${name}): LABEL must be unit, gui or x11")
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE OrvTestSupport ${ARG_DEPENDS} orv_compile_options)
    _orv_defer_strict_warnings(${name})
    set(tests ${name})
    if(ARG_PARTS)
        list(GET ARG_SOURCES 0 source)
        _orv_test_cases("${CMAKE_CURRENT_SOURCE_DIR}/${source}" cases)
        set(tests)
        foreach(part RANGE 1 ${ARG_PARTS})
            set(part_cases_${part})
            list(APPEND tests ${name}_part${part})
        endforeach()
        set(index 0)
        foreach(case IN LISTS cases)
            math(EXPR part "${index} % ${ARG_PARTS} + 1")
            list(APPEND part_cases_${part} ${case})
            math(EXPR index "${index} + 1")
        endforeach()
        foreach(part RANGE 1 ${ARG_PARTS})
            add_test(NAME ${name}_part${part} COMMAND ${name} ${part_cases_${part}})
        endforeach()
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set(env
        "ASAN_OPTIONS=detect_leaks=1:strict_init_order=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "QT_QUICK_CONTROLS_STYLE=Basic"
        "ORV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "ORV_BINARY_DIR=${PROJECT_BINARY_DIR}")
    if(ARG_LABEL STREQUAL "unit" OR ARG_LABEL STREQUAL "gui")
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    else()
        # QtTest's watchdog (five minutes by default) has ended a slow but
        # healthy x11 run at five minutes in all, one case 41 s old: ctest's
        # limit is the one that holds.
        list(APPEND env "QTEST_FUNCTION_TIMEOUT=900000")
    endif()
    set_tests_properties(${tests} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${env}" TIMEOUT 300)
    if(ARG_LABEL STREQUAL "x11")
        # One display for all: grabs and focus of one test must not meet another's.
        # Each case starts a sanitized `orv`; on a loaded runner a test with
        # several cases runs past five minutes without hanging.
        set_tests_properties(${tests} PROPERTIES RESOURCE_LOCK x11display TIMEOUT 900)
    endif()
endfunction()

# orv_add_benchmark(NAME SOURCES ... [DEPENDS ...])
function(orv_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPENDS} orv_compile_options)
    _orv_defer_strict_warnings(${name})
endfunction()
