// Runs the built VkImpExp as its own process, the way the administration
// program starts it: from a folder of its own that holds the vkdb.ini the
// test wants (the program reads vkdb.ini beside itself), with its standard
// output captured.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vktest {

struct ProgramRun {
    int exitCode = -1;     // -1 when killed
    bool killed = false;
    std::string out;       // standard output
    std::string err;       // standard error
};

class ImpExpProgram {
public:
    // iniText: the vkdb.ini beside the program (nullptr: none).
    explicit ImpExpProgram(const std::string& iniText) {
        char tmpl[] = "/tmp/vk-impexp.XXXXXX";
        m_dir = mkdtemp(tmpl);
        const std::filesystem::path built = VK_IMPEXP_PROGRAM;
        std::filesystem::copy_file(built, m_dir / "VkImpExp");
        std::filesystem::permissions(m_dir / "VkImpExp", std::filesystem::perms::owner_all);
        // The shared libraries are found beside the program.
        for (const auto& entry : std::filesystem::directory_iterator(built.parent_path()))
            if (entry.path().filename().string().find(".so") != std::string::npos)
                std::filesystem::create_symlink(entry.path(), m_dir / entry.path().filename());
        if (!iniText.empty()) std::ofstream(m_dir / "vkdb.ini") << iniText;
    }
    ~ImpExpProgram() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    ImpExpProgram(const ImpExpProgram&) = delete;
    ImpExpProgram& operator=(const ImpExpProgram&) = delete;

    const std::filesystem::path& Folder() const { return m_dir; }

    // Runs the program with the arguments. With killWhen, the program is
    // killed (SIGKILL) as soon as its standard output holds that text.
    ProgramRun Run(const std::vector<std::string>& args, const std::string& killWhen = "") const {
        const auto outFile = m_dir / "stdout.txt";
        const auto errFile = m_dir / "stderr.txt";
        ProgramRun run;
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<std::string> argv0 = {(m_dir / "VkImpExp").string()};
            argv0.insert(argv0.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : argv0) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(pid, &status, killWhen.empty() ? 0 : WNOHANG);
            if (done == pid) break;
            if (!killWhen.empty() && ReadFile(outFile).find(killWhen) != std::string::npos) {
                kill(pid, SIGKILL);
                run.killed = true;
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.out = ReadFile(outFile);
        run.err = ReadFile(errFile);
        return run;
    }

    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_dir;
};

}  // namespace vktest
