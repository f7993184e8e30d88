// The tiny sample campus for the desktop program's logic: the program's
// state (the user, term and sport chosen at the login) starts and ends
// empty.
#pragma once

#include "client/core/shell/ClientState.h"
#include "tests/common/TinyCampusFixture.h"

namespace vktest {

class CampusTest : public TinyCampusTest {
protected:
    void SetUp() override {
        ResetClientState();
        TinyCampusTest::SetUp();
    }
    void TearDown() override {
        TinyCampusTest::TearDown();
        ResetClientState();
    }
};

}  // namespace vktest
