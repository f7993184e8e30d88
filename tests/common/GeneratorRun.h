// The built generator, run as the desktop programs start it, in a test's
// program folder: its pages go into a folder of the test's without a
// transfer (the upload program it starts at its end does nothing), and
// every sport is marked for pages. The including test program defines
// VK_WEB_PROGRAM.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/ChildProgram.h"
#include "data/QBWebSettings.h"
#include "tests/common/TestDb.h"
#include "util/VkUFunctions.h"

namespace vktest {

// Installs the generator in folder with its pages going to pages; "" or
// what failed.
inline std::string InstallGenerator(CDatabase& db, int kind, const std::filesystem::path& folder,
                                    const std::filesystem::path& pages) {
    CQBWebSettingSecurities securities(&db);
    std::string sql;
    // Written directly: the table's Update also marks every sport changed.
    if (securities.GetQBWebSettingSecurity("") == 1) {
        sql = "UPDATE |s|qb_web_setting_securities|e| SET |s|page_directory|e| = '" + pages.string() +
              "', |s|ftp_option|e| = 0";
    } else {
        CQBWebSettingSecurity row;
        row.SetPageDirectory(pages.string().c_str());
        if (securities.Add(&row) <= 0) return securities.GetLastError().str();
    }
    std::string error = detail::ExecAll(
        db, {CVkUFunctions::SQLColumnEscape("UPDATE |s|qb_sports|e| SET |s|create_sport_pages|e| = 1", kind).str()});
    if (error.empty() && !sql.empty()) error = detail::ExecAll(db, {CVkUFunctions::SQLColumnEscape(sql.c_str(), kind).str()});
    InstallProgramCopy(VK_WEB_PROGRAM, folder, "VkQbWeb");
    std::ofstream(folder / "VkFTP") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(folder / "VkFTP", std::filesystem::perms::owner_all);
    return error;
}

// A full run of the generator installed in folder.
inline ProgramRun RunFullSite(const std::filesystem::path& folder) { return RunProgramIn(folder, "VkQbWeb", {"Quorbell"}); }

}  // namespace vktest
