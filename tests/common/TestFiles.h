// Files the tests read back whole.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vktest {

// The bytes of the file as they stand ("" when it cannot be read).
inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace vktest
