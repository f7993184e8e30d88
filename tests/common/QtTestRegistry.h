// Qt Test classes of one test program register themselves here; the shared
// main (QtTestMain.cpp) runs them all, or only the one named by the first
// argument:
//
//   test_uikit                     every registered class
//   test_uikit CExplorerCtrlTest   one class (further arguments go to Qt Test,
//                                  e.g. a test function name)
//
// ctest runs each class as a test of its own (tests/CMakeLists.txt finds the
// VK_QTEST_REGISTER lines). Without a display the programs use Qt's
// offscreen platform.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <utility>
#include <vector>

namespace vktest {

using QtTestFactory = QObject* (*)();

inline std::vector<std::pair<const char*, QtTestFactory>>& QtTestClasses() {
    static std::vector<std::pair<const char*, QtTestFactory>> classes;
    return classes;
}

inline bool RegisterQtTest(const char* name, QtTestFactory factory) {
    QtTestClasses().emplace_back(name, factory);
    return true;
}

// The folder that screenshots of the tests go to (inside the build folder),
// created on first use; ends without a slash.
QString ScreenshotFolder();

}  // namespace vktest

#define VK_QTEST_REGISTER(Class)                                  \
    static const bool vk_qtest_registered_##Class =               \
        ::vktest::RegisterQtTest(#Class, []() -> QObject* { return new Class; })
