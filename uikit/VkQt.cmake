# Settings shared by every Qt target (the widget kit, the desktop programs
# and their tests). Included from the root CMakeLists.txt when VK_BUILD_UI
# is on.
#
#   vk_qt_target(<target>)
#     switches on moc, uic and rcc for the target and gives it the
#     precompiled Qt headers below: the Qt Widgets headers are most of the
#     compile time of a window's source file. Call it after the target's
#     sources are all given.

set(VK_QT_PCH_HEADERS
  <QtCore/QObject>
  <QtCore/QString>
  <QtCore/QStringList>
  <QtCore/QList>
  <QtCore/QVariant>
  <QtCore/QPointer>
  <QtCore/QTimer>
  <QtGui/QColor>
  <QtGui/QIcon>
  <QtGui/QPainter>
  <QtGui/QKeyEvent>
  <QtWidgets/QWidget>
  <QtWidgets/QDialog>
  <QtWidgets/QLabel>
  <QtWidgets/QLineEdit>
  <QtWidgets/QComboBox>
  <QtWidgets/QPushButton>
  <QtWidgets/QLayout>
  <QtWidgets/QBoxLayout>
  <QtWidgets/QTreeWidget>
  <QtWidgets/QTableWidget>
  <QtWidgets/QHeaderView>
  <QtWidgets/QToolBar>
  <QtWidgets/QMenu>
  <QtWidgets/QMessageBox>
  <QtWidgets/QApplication>
)

# ccache caches a source file compiled with a precompiled header only when
# told that the header's macros and time stamps may be trusted.
if(CCACHE_PROGRAM)
  set(VK_QT_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    ${CCACHE_PROGRAM})
endif()

function(vk_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_precompile_headers(${target} PRIVATE ${VK_QT_PCH_HEADERS})
  # moc runs again only when a source file it saw before changes: a file
  # that a glob picked up on a later configure run would be missed (its
  # "X.moc" include is then not found). When the list of sources changes,
  # the configure run removes moc's time stamp, so the build runs moc anew.
  get_target_property(sources ${target} SOURCES)
  set(files)
  foreach(src IN LISTS sources)
    get_filename_component(src "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND files "${src}")
  endforeach()
  list(SORT files)
  string(JOIN "\n" listed ${files})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen_sources.txt")
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL listed)
    file(WRITE "${list_file}" "${listed}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
  if(VK_QT_COMPILER_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${VK_QT_COMPILER_LAUNCHER}")
  endif()
endfunction()
