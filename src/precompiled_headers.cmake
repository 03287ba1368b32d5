# SPDX-License-Identifier: GPL-3.0-or-later
# The Qt and standard headers that the libraries' files read, compiled once for all of them: one set on
# Qt::Core for the core, the updates and kavro-cli, one on Qt::Widgets for the window's rooms; the tests
# take them too (tests/CMakeLists.txt). Each set is made by a library of its own on the fewest Qt modules,
# which every user of the set has too: GCC uses a precompiled header only where each macro it was made
# with is defined alike, and the other Qt modules' macros (QT_NETWORK_LIB and the like) matter to no
# header here. clang takes them as they are.

set(kavro_core_headers <QByteArray> <QDir> <QFile> <QFileInfo> <QList> <QString> <QStringList> <QStringView>
                       <algorithm> <array> <functional> <map> <memory> <optional> <span> <vector>)
set(kavro_window_headers ${kavro_core_headers} <QAction> <QApplication> <QDialog> <QFrame> <QKeyEvent>
                         <QLabel> <QLineEdit> <QMenu> <QPushButton> <QSpinBox> <QVBoxLayout> <QWidget>)

# Such a library holds no code, but CMake needs a source in it.
file(CONFIGURE OUTPUT precompiled_headers.cpp CONTENT "// The precompiled headers of the libraries; no code.\n")
function(kavro_precompile_headers set headers modules)
    add_library(kavro_${set}_headers OBJECT ${CMAKE_CURRENT_BINARY_DIR}/precompiled_headers.cpp)
    target_link_libraries(kavro_${set}_headers PRIVATE ${modules})
    target_precompile_headers(kavro_${set}_headers PRIVATE ${headers})
    foreach(user ${ARGN})
        target_precompile_headers(${user} REUSE_FROM kavro_${set}_headers)
    endforeach()
endfunction()

kavro_precompile_headers(core "${kavro_core_headers}" Qt6::Core
                         ${core_layers} kavro_update kavro_cli_commands kavro_cli kavro-cli kavro-cli-update
                         kavro_ui_settings)
# On Windows the window program's main() comes through Qt's entry point (QT_NEEDS_QMAIN), which the set
# was not made with.
set(window_program kavro)
if(WIN32)
    set(window_program)
endif()
kavro_precompile_headers(window "${kavro_window_headers}" "Qt6::Core;Qt6::Gui;Qt6::Widgets"
                         kavro_ui_commands kavro_ui_dialogs kavro_ui_output kavro_ui_panels kavro_ui_charts kavro_ui
                         ${window_program})
