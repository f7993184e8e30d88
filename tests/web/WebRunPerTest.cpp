// Every test of the generator works in a run of its own: a fresh CWebRun
// (no connection, default settings, no names, rankings, sums or failures)
// is made before the test's fixture and goes after it.
#include <gtest/gtest.h>

#include <memory>

#include "WebRun.h"

namespace {

class CRunPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_run = std::make_unique<CWebRun>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { m_run.reset(); }

private:
    std::unique_ptr<CWebRun> m_run;
};

const bool kRunPerTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CRunPerTest);
    return true;
}();

}  // namespace
