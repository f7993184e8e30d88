// Typing into the cells of a data grid as a user does (GridCellTyping.h),
// and a dialog's screenshot, for the desktop program's window tests.
#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "tests/client/ui/CampusWindowFixture.h"
#include "tests/common/GridCellTyping.h"

namespace vktest {

// A dialog's screenshot at its natural size, once it has painted.
inline void DialogScreenshot(QWidget* window, const char* name) {
    window->adjustSize();
    QTest::qWait(20);
    Screenshot(window, name);
}

}  // namespace vktest
