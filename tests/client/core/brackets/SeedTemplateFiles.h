// The seed templates the bracket tests read: the file shipped in the
// checkout, and files a test writes into a folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "client/core/brackets/BracketSeedTemplates.h"

namespace vktest {

inline std::filesystem::path SourceFolder() { return VK_TEST_SOURCE_DIR; }

inline const CBracketSeedTemplates& ShippedSeedTemplates() {
    static const CBracketSeedTemplates shipped((SourceFolder() / "client" / "vkseed.ini").string().c_str());
    return shipped;
}
inline const CBracketSeedTemplates& kShipped = ShippedSeedTemplates();

class SeedTemplateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vk-seed.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Templates of the text, written as vkseed.ini in the test's folder.
    CBracketSeedTemplates Write(const char* text) {
        std::ofstream(m_dir / "vkseed.ini") << text;
        return CBracketSeedTemplates((m_dir / "vkseed.ini").string().c_str());
    }
    std::filesystem::path m_dir;
};

}  // namespace vktest
