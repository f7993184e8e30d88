// A temporary program folder with a vkdb.ini of the test's choosing, so that
// CVkUFunctions (and every table class through it) reads the data source and
// kind the test wants. The folder and the previous program folder are put
// back when the object goes.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/ProgramFolder.h"
#include "util/VkUFunctions.h"

namespace vktest {

class ProgramFolderWithIni {
public:
    // iniText is written as vkdb.ini; nullptr writes none.
    explicit ProgramFolderWithIni(const char* iniText) {
        char tmpl[] = "/tmp/vk-prog.XXXXXX";
        m_dir = mkdtemp(tmpl);
        if (iniText) std::ofstream(m_dir / "vkdb.ini") << iniText;
        SetProgramFolderForTesting(m_dir.string());
        CVkUFunctions::ResetCachedConfiguration();
    }
    // vkdb.ini naming a data source and its driver setting.
    ProgramFolderWithIni(const std::string& dsn, const std::string& driver)
        : ProgramFolderWithIni(("[database]\ndsn=" + dsn + "\ndriver=" + driver + "\n").c_str()) {}
    ~ProgramFolderWithIni() {
        SetProgramFolderForTesting("");
        CVkUFunctions::ResetCachedConfiguration();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    ProgramFolderWithIni(const ProgramFolderWithIni&) = delete;
    ProgramFolderWithIni& operator=(const ProgramFolderWithIni&) = delete;
    const std::filesystem::path& Path() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

// While it lives, the configured main data source is one that cannot be
// opened: code that must never open a connection of its own shows that it
// does not. The configuration is read again afterwards.
class NoMainDataSource {
public:
    NoMainDataSource() { CVkSqlDialect::UseDatabase("vk_no_such_source", VK_DB_SQLITE); }
    ~NoMainDataSource() { CVkUFunctions::ResetCachedConfiguration(); }
    NoMainDataSource(const NoMainDataSource&) = delete;
    NoMainDataSource& operator=(const NoMainDataSource&) = delete;
};

}  // namespace vktest
