// The generator as its callers run it: a copy of the built VkQbWeb in a
// program folder of its own (with the vkdb.ini the test wants and a fake
// upload program that records its arguments), run as its own process with
// its standard output and error captured; and the tiny sample campus on the
// test's database with the web settings the tests need.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CoreHtmlCheck.h"

namespace vktest {

struct WebRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class WebProgram {
public:
    // folder: the program folder (it holds vkdb.ini already).
    explicit WebProgram(const std::filesystem::path& folder) : m_dir(folder) {
        const std::filesystem::path built = VK_WEB_PROGRAM;
        std::filesystem::copy_file(built, m_dir / "VkQbWeb", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(m_dir / "VkQbWeb", std::filesystem::perms::owner_all);
        for (const auto& entry : std::filesystem::directory_iterator(built.parent_path()))
            if (entry.path().filename().string().find(".so") != std::string::npos &&
                !std::filesystem::exists(m_dir / entry.path().filename()))
                std::filesystem::create_symlink(entry.path(), m_dir / entry.path().filename());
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

    WebRun Run(const std::vector<std::string>& args) {
        ++m_run;
        const auto outFile = m_dir / "stdout.txt";
        const auto errFile = m_dir / "stderr.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            setenv("VK_WEB_TEST_RUN", std::to_string(m_run).c_str(), 1);
            std::vector<std::string> all = {(m_dir / "VkQbWeb").string()};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        WebRun run;
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.out = ReadWholeFile(outFile);
        run.err = ReadWholeFile(errFile);
        return run;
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
