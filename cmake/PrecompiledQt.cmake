# Qt's headers, parsed once.
#
# Every translation unit that uses Qt begins by parsing the same large set of
# Qt headers, which costs more than most of our own code does. They are
# precompiled once into `vexa_qt_headers`, and every Qt library and program
# here reuses that one precompiled header (`vexa_use_qt_headers`). A
# precompiled header can only be reused by code compiled with the same macro
# definitions, so each user is given the definitions and include paths of the
# whole Qt set the header was made with (Core, Gui, Widgets, PrintSupport),
# whichever of them it links. That changes no code and no linking: what a
# library links is still what its CMakeLists says.
#
# Set VEXA_PRECOMPILED_HEADERS=OFF to build without it.
option(VEXA_PRECOMPILED_HEADERS "Precompile Qt's headers once for the whole build" ON)

set(VEXA_QT_HEADER_MODULES Core Gui Widgets PrintSupport)
set(VEXA_PRECOMPILED_QT_HEADERS
  <QApplication> <QMainWindow> <QWidget> <QDialog> <QLabel> <QLineEdit>
  <QPushButton> <QRadioButton> <QGroupBox> <QTableView> <QHeaderView>
  <QScrollArea> <QMessageBox> <QFileDialog> <QAction> <QKeyEvent>
  <QPainter> <QImage> <QPixmap> <QFont> <QFontMetrics> <QColor> <QPalette>
  <QPrinter> <QString> <QStringList> <QByteArray> <QBuffer> <QFile> <QDir>
  <QTimer> <QObject>
  <string> <string_view> <vector> <memory> <functional> <optional>
  <stdexcept> <cstdint> <algorithm>)

# Gives TARGET the compile definitions, options and include paths of the whole Qt set.
function(vexa_add_qt_header_flags target)
  foreach(module IN LISTS VEXA_QT_HEADER_MODULES)
    target_compile_definitions(${target} PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_COMPILE_DEFINITIONS>)
    target_include_directories(${target} SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(${target} PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_COMPILE_OPTIONS>)
  endforeach()
endfunction()

# Makes NAME, an object library compiled only to precompile the given headers
# with the whole Qt set's flags, for others to reuse.
function(vexa_precompile_qt_headers name)
  add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled_headers.cpp)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  vexa_add_qt_header_flags(${name})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

if(VEXA_PRECOMPILED_HEADERS)
  vexa_precompile_qt_headers(vexa_qt_headers ${VEXA_PRECOMPILED_QT_HEADERS})
endif()

# TARGET (a library or program that uses Qt) reuses the precompiled Qt headers
# of vexa_qt_headers, or of the target named after FROM.
function(vexa_use_qt_headers target)
  cmake_parse_arguments(U "" "FROM" "" ${ARGN})
  if(NOT VEXA_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT U_FROM)
    set(U_FROM vexa_qt_headers)
  endif()
  vexa_add_qt_header_flags(${target})
  target_precompile_headers(${target} REUSE_FROM ${U_FROM})
endfunction()
