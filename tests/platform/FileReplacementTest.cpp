// Files replaced whole: the temporary files that a process leaves when it
// is stopped in the middle are removed later, and only those of processes
// that have ended.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/FileReplacement.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> FolderFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}

TEST(FileReplacementTest, LeftoversOfEndedProcessesAreRemovedAndOthersKept) {
    char tmpl[] = "/tmp/vk-replace.XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const std::string ended = std::to_string(EndedProcess()), running = std::to_string(getppid());
    const std::vector<std::string> leftovers = {"page.html.vk-" + ended + "-0.tmp", "a b.js.vk-" + ended + "-1f.tmp"};
    const std::vector<std::string> kept = {
        "page.html",
        "page.html.vk-" + running + "-3.tmp",  // a process that runs: writing now
        "page.html.vk-" + ended + ".tmp",      // not a name of ours
        "page.html.vk-" + ended + "-xyz.tmp",
        "notes.tmp",
        ".vk-" + ended + "-0.tmp",
    };
    for (const auto& name : leftovers) std::ofstream(dir / name) << "half a pa";
    for (const auto& name : kept) std::ofstream(dir / name) << "x";
    // This process's own, interrupted: it has no replacement open any more.
    const std::string own = "own.html.vk-" + std::to_string(getpid()) + "-7.tmp";
    std::ofstream(dir / own) << "y";

    EXPECT_EQ(RemoveLeftoverReplacements(dir.string()), 3);
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderFiles(dir), expected);

    // A replacement given up before its commit leaves nothing; a commit
    // leaves the file alone.
    {
        CFileReplacement file;
        ASSERT_TRUE(file.Create((dir / "page.html").string()));
        EXPECT_EQ(FolderFiles(dir).size(), expected.size() + 1);
    }
    EXPECT_EQ(FolderFiles(dir), expected);
    ASSERT_TRUE(ReplaceFileWith((dir / "page.html").string(), "new"));
    EXPECT_EQ(FolderFiles(dir), expected);
    // A new file is not put over one that another program made meanwhile.
    {
        CFileReplacement file;
        ASSERT_TRUE(file.Create((dir / "made.txt").string()));
        ASSERT_TRUE(file.Write("ours"));
        std::ofstream(dir / "made.txt") << "theirs";
        EXPECT_FALSE(file.RenameToNewFile());
        EXPECT_EQ(errno, EEXIST);
    }
    std::ifstream made(dir / "made.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(made), {}), "theirs");
    EXPECT_EQ(FolderFiles(dir).size(), expected.size() + 1);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
