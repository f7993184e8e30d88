// libFuzzer target: any bytes as an ini file can be listed and read
// through the private-profile functions without a crash, a leak or reading
// past a buffer; a value written to the file reads back, and the file's
// other sections keep their lines. Build and run with tools/fuzz.sh ini.
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Profile.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// A folder of this process for the file.
const std::string& Folder() {
    static const std::string folder = [] {
        // tmpfs: each write ends with an fsync, cheap only in memory.
        char tmpl[] = "/dev/shm/ini-fuzz.XXXXXX";
        const char* made = mkdtemp(tmpl);
        Check(made != nullptr);
        return std::string(made);
    }();
    return folder;
}

// Zero-separated names of a list buffer.
std::vector<std::string> Names(const char* buffer, DWORD length) {
    std::vector<std::string> names;
    for (DWORD i = 0; i < length;) {
        const std::string name(buffer + i);
        names.push_back(name);
        i += static_cast<DWORD>(name.size()) + 1;
    }
    return names;
}

// Two names of one section: equal once their surrounding blanks are gone,
// without regard to ASCII case (a name listed from a line that holds NULs
// can be any piece of it).
bool SameSection(const std::string& a, const std::string& b) {
    auto trim = [](const std::string& s) {
        const size_t first = s.find_first_not_of(" \t\r");
        return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
    };
    return strcasecmp(trim(a).c_str(), trim(b).c_str()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/fuzz.ini";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // The lists, whole and cut to small buffers (a guard byte past the size
    // must stay untouched).
    std::vector<char> big(size + 64);
    const DWORD namesLength = GetPrivateProfileSectionNames(big.data(), static_cast<DWORD>(big.size()), path.c_str());
    Check(namesLength < big.size());
    const std::vector<std::string> sections = Names(big.data(), namesLength);
    for (DWORD cut = 1; cut < 6; ++cut) {
        char small[8];
        std::memset(small, 'G', sizeof small);
        GetPrivateProfileSectionNames(small, cut, path.c_str());
        Check(small[cut] == 'G');
    }
    // The first sections: a file of many (a line of NULs lists a name for
    // each) reads alike past them, only slower.
    for (size_t s = 0; s < sections.size() && s < 8; ++s) {
        const std::string& section = sections[s];
        std::vector<char> lines(size + 64);
        const DWORD n = GetPrivateProfileSection(section.c_str(), lines.data(), static_cast<DWORD>(lines.size()), path.c_str());
        Check(n < lines.size());
        std::vector<char> keys(size + 64);
        const DWORD k = GetPrivateProfileString(section.c_str(), nullptr, "", keys.data(), static_cast<DWORD>(keys.size()),
                                                path.c_str());
        for (const std::string& key : Names(keys.data(), k)) {
            char value[4];
            std::memset(value, 'G', sizeof value);
            const DWORD got = GetPrivateProfileString(section.c_str(), key.c_str(), "d", value, 3, path.c_str());
            Check(got <= 2 && value[3] == 'G');
            (void)GetPrivateProfileInt(section.c_str(), key.c_str(), -7, path.c_str());
        }
    }

    // A write into the first section, or a new one, reads back; the other
    // sections keep their lines.
    const std::string section = sections.empty() ? std::string("fuzz") : sections.front();
    if (section.empty()) return 0;
    std::vector<std::string> before;
    for (size_t i = 1; i < sections.size(); ++i) {
        if (SameSection(sections[i], section)) continue;
        before.push_back(GetProfileText(sections[i].c_str(), "fuzz_key", "none", path.c_str()).str());
    }
    const bool hadKey = GetProfileText(section.c_str(), "fuzz_key", "\x01", path.c_str()) != "\x01";
    if (!WritePrivateProfileString(section.c_str(), "fuzz_key", "a value", path.c_str())) return 0;
    Check(GetProfileText(section.c_str(), "fuzz_key", "", path.c_str()) == "a value");
    size_t j = 0;
    for (size_t i = 1; i < sections.size(); ++i) {
        if (SameSection(sections[i], section)) continue;
        Check(GetProfileText(sections[i].c_str(), "fuzz_key", "none", path.c_str()) == before[j++].c_str());
    }
    Check(WritePrivateProfileString(section.c_str(), "fuzz_key", nullptr, path.c_str()));
    // (A key written twice in the section would show its second line.)
    if (!hadKey) Check(GetProfileText(section.c_str(), "fuzz_key", "gone", path.c_str()) == "gone");
    return 0;
}
