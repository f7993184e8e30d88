// The generator as its callers run it: a copy of the built VkQbWeb in a
// program folder of its own (with the vkdb.ini the test wants and a fake
// upload program that records its arguments), run as its own process with
// its standard output and error captured; and the tiny sample campus on the
// test's database with the web settings the tests need.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/common/ChildProgram.h"
#include "tests/web/CoreHtmlCheck.h"

namespace vktest {

using WebRun = ProgramRun;

class WebProgram {
public:
    // folder: the program folder (it holds vkdb.ini already).
    explicit WebProgram(const std::filesystem::path& folder) : m_dir(folder) {
        InstallProgramCopy(VK_WEB_PROGRAM, m_dir, "VkQbWeb");
        InstallRecorder(m_dir / "VkFTP", m_dir / "vkftp-args.txt");
    }

    const std::filesystem::path& Folder() const { return m_dir; }

    // A shell script that writes each of its arguments on a line of its
    // own into argsFile followed by "." and the number of the run that
    // started it (whole, by a rename, so a reader never sees half): a
    // program started by an earlier run that writes late is told apart.
    static void InstallRecorder(const std::filesystem::path& script, const std::filesystem::path& argsFile) {
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out='" << argsFile.string() << ".'\"${VK_WEB_TEST_RUN:-0}\"\n"
                                 ": > \"$out.tmp\"\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                                 "mv \"$out.tmp\" \"$out\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    WebRun Run(const std::vector<std::string>& args,
               std::vector<std::pair<std::string, std::string>> env = {}) {
        ++m_run;
        env.emplace_back("VK_WEB_TEST_RUN", std::to_string(m_run));
        return RunProgramIn(m_dir, "VkQbWeb", args, env);
    }

    // The lines a recorder started by the last run wrote, waiting for it up
    // to ten seconds (the generator never waits for the program it starts);
    // empty when it did not run.
    std::vector<std::string> RecordedArgs(const std::filesystem::path& argsBase, int waitMs = 10000) const {
        const std::filesystem::path argsFile = argsBase.string() + "." + std::to_string(m_run);
        for (int waited = 0; !std::filesystem::exists(argsFile) && waited < waitMs; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::vector<std::string> lines;
        std::ifstream in(argsFile);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> UploadArgs(int waitMs = 10000) const {
        return RecordedArgs(m_dir / "vkftp-args.txt", waitMs);
    }

private:
    std::filesystem::path m_dir;
    int m_run = 0;
};

}  // namespace vktest
