// A locale whose decimal separator is a comma, for the tests that check that
// numbers are still read and written in the "C" locale. When the machine has
// no such locale compiled, one is compiled into a temporary folder (under
// TMPDIR), removed when the test program ends.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vktest {

// Switches LC_ALL to de_DE.UTF-8 and returns the locale that was set before,
// or returns "" when no such locale can be had.
inline std::string UseCommaLocale() {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return saved;
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/vk-locale.XXXXXX";
        const char* dir = mkdtemp(tmpl.data());
        if (!dir) return std::string();
        static const std::string made = dir;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        const std::string cmd = "localedef -i de_DE -f UTF-8 " + made + "/de_DE.UTF-8 >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0 ? made : std::string();
    }();
    if (folder.empty()) return std::string();
    setenv("LOCPATH", folder.c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return saved;
    return std::string();
}

}  // namespace vktest
