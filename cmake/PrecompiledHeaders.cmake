# Precompiled headers, shared by kind of target.
#
# The standard library's, Qt's and GoogleTest's most used headers cost several
# seconds of every compile. They are compiled once for each kind of target
# (a core library, a Qt library, a core test program, a Qt test program) in a
# small holder target, and every target of that kind reuses the holder's
# (REUSE_FROM). A compile whose flags do not match its holder's reads the
# headers as text, correctly but slowly, and GCC says so (-Winvalid-pch):
# keep the holders' link libraries and definitions those of their users.
#
# Qt's test library stays out of the holders: it defines QT_TESTCASE_BUILDDIR
# as each test program's own build folder, and GCC uses no precompiled header
# made with another value.
#
# pellmoor_precompile_headers() runs once the whole tree is known and gives
# every C++ library and executable its holder;
# targets that set PELLMOOR_NO_PCH, and the fuzz targets' own flags, go without.

set(pellmoor_pch_std <algorithm> <array> <cstdint> <cstring> <functional> <map>
    <memory> <optional> <set> <string> <string_view> <unordered_map> <utility> <vector>)
set(pellmoor_pch_qt <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox>
    <QGridLayout> <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget> <QMenu>
    <QPainter> <QPushButton> <QString> <QToolButton> <QVBoxLayout> <QWidget>)
set(pellmoor_pch_test <gtest/gtest.h> <gmock/gmock.h>)

set(pellmoor_pch_dir ${CMAKE_BINARY_DIR}/pch)
file(WRITE ${pellmoor_pch_dir}/holder.cpp "int pellmoor_pch_holder() { return 0; }\n")
file(WRITE ${pellmoor_pch_dir}/holder_main.cpp "int main() { return 0; }\n")

function(pellmoor_add_pch_holders)
    # The tests find GoogleTest in their own folder; the holders need it here.
    if(PELLMOOR_TESTS)
        find_package(GTest CONFIG REQUIRED)
    endif()
    add_library(pellmoor_pch_core STATIC ${pellmoor_pch_dir}/holder.cpp)
    target_precompile_headers(pellmoor_pch_core PRIVATE ${pellmoor_pch_std})
    if(TARGET GTest::gtest)
        add_executable(pellmoor_pch_test ${pellmoor_pch_dir}/holder_main.cpp)
        target_link_libraries(pellmoor_pch_test PRIVATE GTest::gtest GTest::gmock)
        target_precompile_headers(pellmoor_pch_test PRIVATE ${pellmoor_pch_std} ${pellmoor_pch_test})
    endif()
    if(TARGET Qt6::Widgets)
        add_library(pellmoor_pch_qt STATIC ${pellmoor_pch_dir}/holder.cpp)
        target_link_libraries(pellmoor_pch_qt PRIVATE Qt6::Widgets Qt6::PrintSupport)
        target_compile_definitions(pellmoor_pch_qt PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
        target_precompile_headers(pellmoor_pch_qt PRIVATE ${pellmoor_pch_std} ${pellmoor_pch_qt})
        if(TARGET GTest::gtest)
            add_executable(pellmoor_pch_qt_test ${pellmoor_pch_dir}/holder_main.cpp)
            target_link_libraries(pellmoor_pch_qt_test PRIVATE Qt6::Widgets Qt6::PrintSupport
                GTest::gtest GTest::gmock)
            target_compile_definitions(pellmoor_pch_qt_test PRIVATE QT_NO_CAST_FROM_ASCII
                QT_NO_CAST_TO_ASCII)
            target_precompile_headers(pellmoor_pch_qt_test PRIVATE ${pellmoor_pch_std}
                ${pellmoor_pch_qt} ${pellmoor_pch_test})
        endif()
    endif()
endfunction()

# The targets defined in dir and below it.
function(pellmoor_targets_below dir out)
    get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        pellmoor_targets_below(${sub} more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Whether target's compile sees a library whose name matches pattern, directly
# or through the usage requirements of what it links.
function(pellmoor_links_to target pattern out)
    set(seen "")
    set(queue ${target})
    set(found FALSE)
    while(queue)
        list(POP_FRONT queue item)
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(item MATCHES "${pattern}")
            set(found TRUE)
            break()
        endif()
        if(NOT TARGET ${item})
            continue()
        endif()
        get_target_property(imported ${item} IMPORTED)
        if(imported)
            continue()
        endif()
        get_target_property(libs ${item} INTERFACE_LINK_LIBRARIES)
        if(item STREQUAL target)
            get_target_property(own ${item} LINK_LIBRARIES)
            if(own)
                list(APPEND libs ${own})
            endif()
        endif()
        foreach(lib IN LISTS libs)
            # What a static library links privately reaches its users' link
            # only, never their compile.
            if(lib AND NOT lib MATCHES "^\\$<LINK_ONLY:")
                list(APPEND queue ${lib})
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(pellmoor_precompile_headers)
    pellmoor_add_pch_holders()
    pellmoor_targets_below(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        if(target MATCHES "^pellmoor_pch_")
            continue()
        endif()
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(skip ${target} PELLMOOR_NO_PCH)
        get_target_property(options ${target} COMPILE_OPTIONS)
        if(skip OR options MATCHES "fuzzer")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
        list(LENGTH sources count)
        if(count EQUAL 0)
            continue()
        endif()
        pellmoor_links_to(${target} "^Qt6::" qt)
        pellmoor_links_to(${target} "^GTest::" test)
        if(qt AND test)
            set(holder pellmoor_pch_qt_test)
        elseif(qt AND type STREQUAL "EXECUTABLE")
            continue()
        elseif(qt)
            set(holder pellmoor_pch_qt)
        elseif(test)
            set(holder pellmoor_pch_test)
        else()
            set(holder pellmoor_pch_core)
        endif()
        if(TARGET ${holder})
            target_precompile_headers(${target} REUSE_FROM ${holder})
        endif()
    endforeach()
endfunction()
