# Settings shared by every Qt target (the widget kit, the desktop programs
# and their tests). Included from the root CMakeLists.txt when VK_BUILD_UI
# is on.
#
#   vk_qt_target(<target>)
#     switches on moc, uic and rcc for the target and gives it the
#     precompiled Qt headers below: the Qt Widgets headers are most of the
#     compile time of a window's source file. Call it after the target's
#     sources are all given: moc then also runs again when a source file is
#     added to a folder that is globbed.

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
  # The moc step otherwise misses a file that a glob picked up on a later
  # configure run (its "X.moc" include is then not found).
  get_target_property(sources ${target} SOURCES)
  set(depends)
  foreach(src IN LISTS sources)
    if(src MATCHES "\\.(cpp|h)$")
      get_filename_component(src "${src}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      list(APPEND depends "${src}")
    endif()
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${depends})
  if(VK_QT_COMPILER_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${VK_QT_COMPILER_LAUNCHER}")
  endif()
endfunction()
