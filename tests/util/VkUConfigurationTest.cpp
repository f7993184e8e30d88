/*
 * Checks how the vkdb.ini settings become data source names and numeric database kinds, and how
 * offline databases are backed up. Each test first sets up a program folder, with or without an
 * ini file, and then calls the static CVkUFunctions getters. These keep what they have read, so a
 * changed file shows only after ResetCachedConfiguration. The backup test also points ODBCINI at
 * its own odbc.ini, which maps source names to database files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Notice.h"
#include "tests/common/TestConfig.h"
#include "util/VkUFunctions.h"

TEST(VkUConfiguration, DriverSettingGivesTheKind) {
    struct Case { const char* driver; int kind; };
    // Driver values match by exact case: "MySQL" gives 1 but "mysql" gives 0, the kind for an
    // unknown or empty driver.
    const Case cases[] = {{"MySQL", 1}, {"mysql", 0}, {"SQLServer", 2}, {"SQLite", 3}, {"Access", 0}, {"", 0}};
    for (const Case& c : cases) {
        vktest::ProgramFolderWithIni folder("Quorbell", c.driver);
        EXPECT_EQ(CVkUFunctions::GetDatabaseType(), c.kind) << c.driver;
        EXPECT_EQ(CVkUFunctions::GetDatabaseDSN(), "Quorbell");
    }
    vktest::ProgramFolderWithIni noDriver("[Database]\ndsn=X\n");
    EXPECT_EQ(CVkUFunctions::GetDatabaseType(), 0);
}

// Name and kind fall back separately: an empty member_dsn gives "VkMain", an absent member_driver
// gives 3, but an unknown one such as "Access" gives 0. Section and key names match in any case.
TEST(VkUConfiguration, MemberDatabaseHasItsOwnSourceAndKind) {
    struct Case {
        const char* ini;
        const char* dsn;
        int kind;
    } cases[] = {
        {nullptr, "VkMain", 3},
        {"[database]\ndsn=Main\ndriver=MySQL\n", "VkMain", 3},  // the main settings are not the member's
        {"[Database]\nMember_DSN=Members\nmember_driver=MySQL\n", "Members", 1},
        {"[database]\nmember_dsn=\nmember_driver=SQLite\n", "VkMain", 3},
        {"[database]\nmember_driver=Access\n", "VkMain", 0},
    };
    for (const Case& c : cases) {
        vktest::ProgramFolderWithIni folder(c.ini);
        EXPECT_EQ(CVkUFunctions::GetMemberDatabaseDSN(), c.dsn) << (c.ini ? c.ini : "no vkdb.ini");
        EXPECT_EQ(CVkUFunctions::GetMemberDatabaseType(), c.kind) << (c.ini ? c.ini : "no vkdb.ini");
    }
}

TEST(VkUConfiguration, MissingDataSourceWarnsOnce) {
    CRecordingNoticeSink sink;
    CScopedNoticeSink scoped(sink);
    vktest::ProgramFolderWithIni folder(nullptr);
    EXPECT_EQ(CVkUFunctions::GetDatabaseDSN(), "DEFAULT");
    EXPECT_EQ(CVkUFunctions::GetDatabaseDSN(), "DEFAULT");
    // ASSERT ends the test here if no notice came, before LastText is asked for one.
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(sink.LastText(), "Improper database configuration. See vkdb.ini");
}

TEST(VkUConfiguration, ValuesAreCachedUntilReset) {
    vktest::ProgramFolderWithIni folder("First", "MySQL");
    EXPECT_EQ(CVkUFunctions::GetDatabaseDSN(), "First");
    EXPECT_EQ(CVkUFunctions::GetDatabaseType(), 1);
    // The temporary stream closes at the end of this statement, so the new text is in the file
    // before the next getter runs.
    std::ofstream(folder.Path() / "vkdb.ini") << "[database]\ndsn=Second\ndriver=SQLite\n";
    EXPECT_EQ(CVkUFunctions::GetDatabaseDSN(), "First");
    EXPECT_EQ(CVkUFunctions::GetDatabaseType(), 1);
    CVkUFunctions::ResetCachedConfiguration();
    EXPECT_EQ(CVkUFunctions::GetDatabaseDSN(), "Second");
    EXPECT_EQ(CVkUFunctions::GetDatabaseType(), 3);
}

TEST(VkUConfiguration, BackupCopiesTheDataSourceFileBesideIt) {
    vktest::ProgramFolderWithIni folder("Quorbell", "SQLite");
    const auto db = folder.Path() / "league.db";
    const auto mdb = folder.Path() / "old.mdb";
    std::ofstream(db) << "sqlite bytes";
    std::ofstream(mdb) << "access bytes";
    const auto ini = folder.Path() / "odbc.ini";
    std::ofstream(ini) << "[Quorbell]\nDriver=SQLite3\nDatabase=" << db.string() << "\n\n[VkMain]\nDriver=x\nDBQ=" << mdb.string()
                       << "\n";
    const char* saved = std::getenv("ODBCINI");
    // Copied because setenv may invalidate the pointer from getenv; afterwards saved serves only
    // as a null test.
    const std::string savedIni = saved ? saved : "";
    setenv("ODBCINI", ini.c_str(), 1);

    EXPECT_TRUE(CVkUFunctions::BackupOfflineDBs("nightly", false, true, false, false));
    // The tag goes between stem and extension: league.db with "nightly" becomes
    // league_nightly_Backup.db.
    std::ifstream copy(folder.Path() / "league_nightly_Backup.db");
    std::string text;
    std::getline(copy, text);
    EXPECT_EQ(text, "sqlite bytes");
    EXPECT_TRUE(CVkUFunctions::BackupOfflineDBs("n", true, false, false, false));
    EXPECT_TRUE(std::ifstream(folder.Path() / "old_n_Backup.mdb").good());
    // The last copy decides: an unknown data source fails.
    EXPECT_FALSE(CVkUFunctions::BackupOfflineDBs("n", true, false, true, false));

    // An unset variable is removed again, not left empty. The checks above are EXPECTs, so a
    // failed one still reaches this restore.
    if (saved) setenv("ODBCINI", savedIni.c_str(), 1);
    else unsetenv("ODBCINI");
}
