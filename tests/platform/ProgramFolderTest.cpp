/*
 * Checks, on the real file system, how the program's folder is found, how Windows-style paths are
 * turned into platform paths, and how files are copied and deleted. The folder can be overridden
 * for the whole process, so the test that sets it also clears it before it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/ProgramFolder.h"
#include "tests/common/TestFiles.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) { return vktest::ReadWholeFile(p); }

}  // namespace

TEST(ProgramFolder, IsTheExecutablesFolderUnlessOverridden) {
    const fs::path exe = fs::canonical("/proc/self/exe");
    EXPECT_EQ(GetModuleFileName(), CString(exe.string()));
    EXPECT_EQ(GetProgramFolder(), CString(exe.parent_path().string()));
    // Five bytes hold four characters and the terminator, so the call returns 4, the count without
    // the terminator.
    char small[5];
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 4u);
    EXPECT_EQ(std::string(small), exe.string().substr(0, 4));

    // The trailing slash is dropped, and the module's name moves to the new folder while keeping
    // the executable's file name.
    SetProgramFolderForTesting("/tmp/vk-test/");
    EXPECT_EQ(GetProgramFolder(), "/tmp/vk-test");
    EXPECT_EQ(GetModuleFileName(), CString("/tmp/vk-test/" + exe.filename().string()));
    EXPECT_EQ(ProgramFilePath("Previews\\GameOfDay.html"), "/tmp/vk-test/previews/GameOfDay.html");
    EXPECT_EQ(ProgramFilePath("vkqbclnt.ini"), "/tmp/vk-test/vkqbclnt.ini");
    // An empty string ends the override; otherwise later tests would still see /tmp/vk-test.
    SetProgramFolderForTesting(CString());
    EXPECT_EQ(GetProgramFolder(), CString(exe.parent_path().string()));
}

TEST(ProgramFolder, WindowsPathsBecomeOurs) {
    struct Case { const char* in; const char* want; };
    // Only a whole folder name "previews", in whatever case, is lowered: "MyPreviews" and
    // "GameSheets" keep their capitals.
    const Case cases[] = {
        {"/opt/q//VkImpExp.exe", "/opt/q/VkImpExp.exe"},
        {"/opt/q\\Previews\\T_S_preview.html", "/opt/q/previews/T_S_preview.html"},
        {"/opt/q\\previews\\preview.html", "/opt/q/previews/preview.html"},
        {"file:///opt/q\\PREVIEWS\\x.html", "file:///opt/q/previews/x.html"},
        {"\\GameSheets\\Soccer.xls", "/GameSheets/Soccer.xls"},
        {"MyPreviews\\Previews.html", "MyPreviews/Previews.html"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ToPlatformPath(c.in), c.want) << c.in;
}

TEST(ProgramFolder, CopyFile) {
    char pattern[] = "/tmp/vk-copy-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path src = dir / "sortTable.js", dst = dir / "copy.js";
    // The length is given because the text holds a null, where a plain literal would end after
    // "a".
    const std::string bytes("a\0b\r\n\xff", 6);
    std::ofstream(src, std::ios::binary) << bytes;
    // Longer than the six new bytes, so a copy that failed to truncate would leave a tail.
    std::ofstream(dst, std::ios::binary) << "a much longer old text";

    EXPECT_FALSE(CopyFile(src.c_str(), dst.c_str(), TRUE));  // exists
    EXPECT_EQ(ReadAll(dst), "a much longer old text");
    EXPECT_TRUE(CopyFile(src.c_str(), dst.c_str(), FALSE));
    EXPECT_EQ(ReadAll(dst), bytes);
    EXPECT_FALSE(CopyFile(src.c_str(), src.c_str(), FALSE));  // onto itself: refused, not emptied
    EXPECT_EQ(ReadAll(src), bytes);
    EXPECT_FALSE(CopyFile((dir / "none").c_str(), dst.c_str(), FALSE));
    EXPECT_FALSE(CopyFile(src.c_str(), (dir / "no" / "x").c_str(), FALSE));
    EXPECT_TRUE(DeleteFile(dst.c_str()));
    EXPECT_FALSE(DeleteFile(dst.c_str()));
    fs::remove_all(dir);
}
