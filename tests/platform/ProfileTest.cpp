#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Profile.h"

namespace fs = std::filesystem;

namespace {

const char* const kSample =
    "; settings of the test\n"
    "[Database]\n"
    "Driver = SQLite   \n"
    "DSN=\"Quorbell Data\"\n"
    "Count=42\n"
    "Neg=-7\n"
    "Junk=12abc\n"
    "\n"
    "[Daily]\n"
    "Sport_ID=5\n";

class ProfileTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vk-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_path = (m_dir / "vkqbclnt.ini").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void WriteFile(const std::string& text) const { std::ofstream(m_path, std::ios::binary) << text; }
    std::string ReadFile() const {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    const char* Path() const { return m_path.c_str(); }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path m_dir;
    std::string m_path;
};

}  // namespace

TEST_F(ProfileTest, ReadsWithWindowsRules) {
    WriteFile(kSample);
    struct Case { const char* section; const char* key; const char* def; DWORD size; const char* want; };
    const Case cases[] = {
        {"database", "DRIVER", "DEFAULT", 1024, "SQLite"},          // case-insensitive, blanks trimmed
        {"Database", "DSN", "DEFAULT", 1024, "Quorbell Data"},      // one pair of quotes removed
        {"Database", "Missing", "DEFAULT", 1024, "DEFAULT"},
        {"Nowhere", "Driver", "DEFAULT", 1024, "DEFAULT"},
        {"Database", "Driver", "DEFAULT", 4, "SQL"},                 // cut to the buffer less one
        {"Database", "Missing", "DEFAULT", 4, "DEF"},
        {"Database", "Missing", "abc  ", 1024, "abc"},               // default loses trailing blanks
        {"Database", "Missing", nullptr, 1024, ""},
        {" Daily ", " sport_id ", "DEFAULT", 1024, "5"},
    };
    for (const Case& c : cases) {
        char buffer[1024];
        std::memset(buffer, 'x', sizeof buffer);
        const DWORD n = GetPrivateProfileString(c.section, c.key, c.def, buffer, c.size, Path());
        EXPECT_STREQ(buffer, c.want) << c.section << "/" << c.key;
        EXPECT_EQ(n, std::strlen(c.want)) << c.section << "/" << c.key;
    }
    EXPECT_EQ(GetProfileText("DATABASE", "dsn", "", Path()), "Quorbell Data");

    struct IntCase { const char* key; int want; };
    for (const IntCase& c : {IntCase{"Count", 42}, {"Neg", -7}, {"Junk", 12}, {"DSN", 0}, {"Missing", 9}})
        EXPECT_EQ(GetPrivateProfileInt("Database", c.key, 9, Path()), c.want) << c.key;
}

TEST_F(ProfileTest, MissingFileGivesTheDefault) {
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("Daily", "Finished", "DEFAULT", buffer, sizeof buffer, Path()), 7u);
    EXPECT_STREQ(buffer, "DEFAULT");
    EXPECT_EQ(GetPrivateProfileInt("Daily", "Sport_ID", -1, Path()), -1);
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, Path()), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_FALSE(fs::exists(m_path));
}

TEST_F(ProfileTest, ListsSectionsAndKeys) {
    WriteFile(kSample);
    char buffer[64];
    DWORD n = GetPrivateProfileSectionNames(buffer, sizeof buffer, Path());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("Database\0Daily\0\0", 16));
    n = GetPrivateProfileString("daily", nullptr, "", buffer, sizeof buffer, Path());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("Sport_ID\0\0", 10));
    n = GetPrivateProfileSection("Daily", buffer, sizeof buffer, Path());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("Sport_ID=5\0\0", 12));
    // Cut lists keep their two closing zeros.
    n = GetPrivateProfileSectionNames(buffer, 6, Path());
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(buffer, 6), std::string("Data\0\0", 6));

    CStringArray names, lines;
    GetProfileSectionNames(names, Path());
    GetProfileSectionLines("DATABASE", lines, Path());
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[1], "Daily");
    ASSERT_EQ(lines.GetSize(), 5);
    EXPECT_EQ(lines[0], "Driver=SQLite");
}

TEST_F(ProfileTest, WritesKeepEveryOtherLine) {
    WriteFile(kSample);
    EXPECT_TRUE(WritePrivateProfileString("DAILY", "sport_id", "7", Path()));   // existing key, file's spelling kept
    EXPECT_TRUE(WritePrivateProfileString("Database", "Start", "1/5/05", Path()));  // new key before the blank line
    EXPECT_TRUE(WritePrivateProfileString("Daily", "Finished", "DEFAULT", Path()));
    EXPECT_TRUE(WritePrivateProfileString("Models", "Soccer", "1", Path()));    // new section
    EXPECT_EQ(ReadFile(),
              "; settings of the test\n"
              "[Database]\n"
              "Driver = SQLite   \n"
              "DSN=\"Quorbell Data\"\n"
              "Count=42\n"
              "Neg=-7\n"
              "Junk=12abc\n"
              "Start=1/5/05\n"
              "\n"
              "[Daily]\n"
              "Sport_ID=7\n"
              "Finished=DEFAULT\n"
              "\n"
              "[Models]\n"
              "Soccer=1\n");
    EXPECT_EQ(GetProfileText("daily", "SPORT_ID", "", Path()), "7");

    EXPECT_TRUE(WritePrivateProfileString("Database", "Neg", nullptr, Path()));   // delete a key
    EXPECT_TRUE(WritePrivateProfileString("daily", nullptr, nullptr, Path()));    // delete a section
    EXPECT_TRUE(WritePrivateProfileString("Nowhere", "Key", nullptr, Path()));    // nothing to delete
    EXPECT_EQ(ReadFile(),
              "; settings of the test\n"
              "[Database]\n"
              "Driver = SQLite   \n"
              "DSN=\"Quorbell Data\"\n"
              "Count=42\n"
              "Junk=12abc\n"
              "Start=1/5/05\n"
              "\n"
              "[Models]\n"
              "Soccer=1\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vkqbclnt.ini"});  // no temporary file left
}

TEST_F(ProfileTest, WritesCreateTheFileAndKeepWindowsLineEnds) {
    EXPECT_TRUE(WritePrivateProfileString("Daily", "Finished", "Yes", Path()));
    EXPECT_EQ(ReadFile(), "[Daily]\nFinished=Yes\n");

    WriteFile("[Daily]\r\nSport_ID=5\r\n");
    EXPECT_TRUE(WritePrivateProfileString("Daily", "Finished", "Yes", Path()));
    EXPECT_EQ(ReadFile(), "[Daily]\r\nSport_ID=5\r\nFinished=Yes\r\n");
    EXPECT_EQ(GetProfileText("Daily", "Finished", "", Path()), "Yes");
}

TEST_F(ProfileTest, BadWritesFailAndChangeNothing) {
    WriteFile(kSample);
    EXPECT_FALSE(WritePrivateProfileString("Daily", "Finished", "Yes\n[Evil]\nx=1", Path()));
    EXPECT_FALSE(WritePrivateProfileString("Daily", "A=B", "1", Path()));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "Finished", "Yes", Path()));
    EXPECT_EQ(ReadFile(), kSample);
    const std::string elsewhere = (m_dir / "missing" / "x.ini").string();
    EXPECT_FALSE(WritePrivateProfileString("Daily", "Finished", "Yes", elsewhere.c_str()));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"vkqbclnt.ini"});
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 15; ++i) {
                const std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
                WritePrivateProfileString("Load", key.c_str(), std::to_string(i).c_str(), Path());
            }
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < 15; ++i) {
            const std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
            EXPECT_EQ(GetPrivateProfileInt("Load", key.c_str(), -1, Path()), i) << key;
        }
}
