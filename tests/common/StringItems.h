// A list of the platform's strings as standard strings, for comparing in a test.
#pragma once

#include <string>
#include <vector>

#include "platform/Containers.h"

namespace vktest {

inline std::vector<std::string> Items(const CStringArray& items) {
    std::vector<std::string> out;
    for (const CString& item : items) out.push_back(item.str());
    return out;
}

}  // namespace vktest
