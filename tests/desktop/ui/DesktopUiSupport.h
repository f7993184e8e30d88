// Helpers of the shared pages' window tests.
#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <functional>
#include <memory>
#include <set>

#include "tests/common/QtTestRegistry.h"
#include "tests/common/QtWindowTest.h"

namespace vktest {

// Writes a window's screenshot into the build folder; false when it could
// not be written or is blank.
inline bool Screenshot(QWidget* window, const char* name) { return SaveScreenshot(window, name); }

}  // namespace vktest
