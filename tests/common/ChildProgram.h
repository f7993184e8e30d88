// A built program run by a test as its callers run it: copied into a
// program folder of the test's own (it reads its ini files beside itself,
// and finds the shared libraries there too), started as its own process
// with its standard output and error captured in that folder.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/common/TestFiles.h"

namespace vktest {

struct ProgramRun {
    int exitCode = -1;     // -1 when killed
    bool killed = false;
    std::string out;       // standard output
    std::string err;       // standard error
};

inline std::string ReadProgramOutput(const std::filesystem::path& file) { return ReadWholeFile(file); }

// Copies the built program into folder under name, with links to the
// shared libraries built beside it.
inline void InstallProgramCopy(const std::filesystem::path& built, const std::filesystem::path& folder,
                               const std::string& name) {
    std::filesystem::copy_file(built, folder / name, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(folder / name, std::filesystem::perms::owner_all);
    for (const auto& entry : std::filesystem::directory_iterator(built.parent_path()))
        if (entry.path().filename().string().find(".so") != std::string::npos &&
            !std::filesystem::exists(folder / entry.path().filename()))
            std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
}

// Starts args[0] (looked up on PATH when it names no folder) with the
// other arguments and the extra environment variables, its standard output
// and error written to the files (one file may serve for both). inChild,
// when given, runs in the new process just before the program starts (to
// set a limit of its own, a signal it ignores).
inline pid_t StartProcess(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                          const std::filesystem::path& errFile,
                          const std::vector<std::pair<std::string, std::string>>& env = {},
                          const std::function<void()>& inChild = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = errFile == outFile ? out : open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
        std::vector<std::string> all = args;
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (inChild) inChild();
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Runs folder/name with the arguments and the extra environment variables.
// With killWhen, the program is killed (SIGKILL) as soon as its standard
// output holds that text. inChild as for StartProcess.
inline ProgramRun RunProgramIn(const std::filesystem::path& folder, const std::string& name,
                               const std::vector<std::string>& args,
                               const std::vector<std::pair<std::string, std::string>>& env = {},
                               const std::string& killWhen = "", const std::function<void()>& inChild = {}) {
    const auto outFile = folder / "stdout.txt";
    const auto errFile = folder / "stderr.txt";
    ProgramRun run;
    std::vector<std::string> all = {(folder / name).string()};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = StartProcess(all, outFile, errFile, env, inChild);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, killWhen.empty() ? 0 : WNOHANG);
        if (done == pid) break;
        if (!killWhen.empty() && ReadProgramOutput(outFile).find(killWhen) != std::string::npos) {
            kill(pid, SIGKILL);
            run.killed = true;
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.out = ReadProgramOutput(outFile);
    run.err = ReadProgramOutput(errFile);
    return run;
}

// Runs a tool of the machine (a browser, a converter) with a time limit,
// its output and errors going to logFile: its exit code, or -1 when it
// had to be killed.
inline int RunWithTimeout(const std::vector<std::string>& args, const std::filesystem::path& logFile, int seconds) {
    const pid_t pid = StartProcess(args, logFile, logFile);
    int status = 0;
    for (int waited = 0; waited < seconds * 50; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

}  // namespace vktest
