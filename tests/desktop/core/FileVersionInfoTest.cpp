// The version reader: the marker the build writes into every program and
// shared library, read back as the About box reads it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "desktop/core/FileVersionInfo.h"

namespace {

TEST(FileVersionInfoTest, TheMarkerGivesTheProductVersionAndNothingElseDoes) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vk-version-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return CString((dir / name).string());
    };
    // Joined at run time, so the complete key does not stand in this source as one literal.
    const std::string key = std::string("VK_VERSION") + "_INFO ";
    // The literal is split after \x7f because E and F are hex digits and would be read as part of
    // the escape. The zero bytes show that the marker is found in binary data.
    const CString good = write("good", std::string("\x7f" "ELF", 4) + std::string(1, '\0') + key +
                                           "product=2.1.0.15 file=2.1.0.15 translation=040904E4;" + std::string(1, '\0'));
    const CString big = write("big", key + "product=65535.0.1.65535 translation=040904E4;");
    const CString tooBig = write("toobig", key + "product=65536.0.0.0 translation=040904E4;");
    const CString noTranslation = write("notrans", key + "product=1.2.3.4 file=1.2.3.4;");
    const CString none = write("none", "nothing here");

    CFileVersionInfo info;
    EXPECT_EQ(info.GetProductVersion(), "");
    ASSERT_TRUE(info.Create(good));
    EXPECT_EQ(info.GetProductVersion(), "2.1.0.15");
    // The marker writes the two halves as 0409 and 04E4; the number has the first in its low 16
    // bits, hence 0x04E40409.
    EXPECT_EQ(info.GetTranslation(), 0x04E40409u);
    // A failed load forgets the earlier file.
    EXPECT_FALSE(info.Create(none));
    EXPECT_EQ(info.GetProductVersion(), "");
    ASSERT_TRUE(info.Create(big));
    EXPECT_EQ(info.GetProductVersion(), "65535.0.1.65535");
    // Each part of a version has to fit 16 bits: 65535 is read, 65536 refuses the whole marker.
    EXPECT_FALSE(info.Create(tooBig));
    EXPECT_FALSE(info.Create(noTranslation));
    EXPECT_EQ(info.GetProductVersion(), "");
    EXPECT_FALSE(info.Create((dir / "missing").string()));
    std::filesystem::remove_all(dir);
}

TEST(FileVersionInfoTest, EveryBuiltProgramAndSharedLibraryCarriesTheVersion) {
    const struct {
        const char* file;
        bool withWindowsOnly;  // built only when the windows are
    } files[] = {{"VkQbWeb", false}, {"VkImpExp", false}, {"libVkUtil.so", false},
                 {"QbClient", true}, {"libDesktopUi.so", true}};
    for (const auto& f : files) {
        const std::filesystem::path path = std::filesystem::path(VK_TEST_BIN_DIR) / f.file;
        // Only the programs with windows may be absent; any other missing file goes on to fail at
        // Create.
        if (f.withWindowsOnly && !std::filesystem::exists(path)) continue;
        CFileVersionInfo info;
        EXPECT_TRUE(info.Create(path.string())) << f.file;
        EXPECT_EQ(info.GetProductVersion(), VK_TEST_PRODUCT_VERSION) << f.file;
        EXPECT_EQ(info.GetFileVersion(), VK_TEST_PRODUCT_VERSION) << f.file;
    }
}

}  // namespace
