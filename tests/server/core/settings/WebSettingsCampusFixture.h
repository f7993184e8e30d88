// The web settings panes' logic on the tiny sample campus: the program's
// globals start afresh, the program folder is a folder of the test, and the
// web settings globals are read from the campus.
#pragma once

#include "server/core/shell/ServerState.h"
#include "tests/common/TinyCampusFixture.h"

namespace vktest {

class WebSettingsCampusTest : public TinyCampusTest {
protected:
    void SetUp() override {
        TinyCampusTest::SetUp();
        if (!Ready()) return;
        ResetServerState();
        g_strProgramFolder = CString(m_folder->Path().string());
        LoadWebSettingGlobals();
    }
    void TearDown() override {
        ResetServerState();
        g_strProgramFolder.Empty();
        TinyCampusTest::TearDown();
    }
};

}  // namespace vktest
