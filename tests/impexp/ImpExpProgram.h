// Runs the built VkImpExp as its own process, the way the administration
// program starts it: from a folder of its own that holds the vkdb.ini the
// test wants (the program reads vkdb.ini beside itself), with its standard
// output captured.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/ChildProgram.h"

namespace vktest {

class ImpExpProgram {
public:
    // iniText: the vkdb.ini beside the program (nullptr: none).
    explicit ImpExpProgram(const std::string& iniText) {
        char tmpl[] = "/tmp/vk-impexp.XXXXXX";
        m_dir = mkdtemp(tmpl);
        InstallProgramCopy(VK_IMPEXP_PROGRAM, m_dir, "VkImpExp");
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
        return RunProgramIn(m_dir, "VkImpExp", args, {}, killWhen);
    }
    // Runs the program with no file of its growing past bytes (RLIMIT_FSIZE):
    // with SIGXFSZ ignored a write past it fails as on a full disk; with the
    // signal at its default (stopped) the write stops the program.
    ProgramRun RunWithFileSizeLimit(const std::vector<std::string>& args, rlim_t bytes, bool stopped = false) const {
        return RunProgramIn(m_dir, "VkImpExp", args, {}, "", [bytes, stopped] {
            signal(SIGXFSZ, stopped ? SIG_DFL : SIG_IGN);
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }

    static std::string ReadFile(const std::filesystem::path& file) { return ReadProgramOutput(file); }

private:
    std::filesystem::path m_dir;
};

}  // namespace vktest
