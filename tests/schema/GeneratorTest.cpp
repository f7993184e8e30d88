// The files that schema/generate.py writes are committed beside its table
// list: running the generator again changes none of them. The generator
// runs on a copy of itself in a temporary tree that has the checkout's
// folders (and none of their files), so that it writes every output to
// its own place there; each file it writes must equal the committed one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TestFiles.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) { return vktest::ReadWholeFile(file); }

// The checkout's folders below root, without hidden ones and build trees.
void CopyFolders(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(from)) {
        if (!entry.is_directory() || entry.is_symlink()) continue;
        const std::string name = entry.path().filename().string();
        if (name.front() == '.' || name == "__pycache__" || fs::exists(entry.path() / "CMakeCache.txt")) continue;
        fs::create_directory(to / name);
        CopyFolders(entry.path(), to / name);
    }
}

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vk-schema-gen.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_tree = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        if (!m_tree.empty()) fs::remove_all(m_tree, ec);
    }

    fs::path m_tree;
};

TEST_F(GeneratorTest, RegeneratingTheSchemaChangesNothing) {
    const fs::path source = VK_TEST_SOURCE_DIR;
    CopyFolders(source, m_tree);
    for (const auto& entry : fs::directory_iterator(source / "schema"))
        if (entry.path().extension() == ".py") fs::copy_file(entry.path(), m_tree / "schema" / entry.path().filename());

    const fs::path log = m_tree / "generate.log";
    const std::string command = "python3 '" + (m_tree / "schema" / "generate.py").string() + "' >'" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(log);

    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(m_tree)) {
        if (!entry.is_regular_file() || entry.path() == log || entry.path().extension() == ".py" ||
            entry.path().extension() == ".pyc")
            continue;
        const fs::path relative = fs::relative(entry.path(), m_tree);
        written.push_back(relative.string());
        ASSERT_TRUE(fs::exists(source / relative)) << relative.string() << " is written but not committed";
        EXPECT_TRUE(ReadFile(entry.path()) == ReadFile(source / relative))
            << relative.string() << " differs from what generate.py writes: run the script and commit its outputs";
    }
    // The schema of each engine is among them.
    for (const char* file : {"schema/sqlite.sql", "schema/mysql.sql", "schema/member-sqlite.sql", "schema/tables.txt"})
        EXPECT_NE(std::find(written.begin(), written.end(), file), written.end()) << file;
}

}  // namespace
