// The statements a piece of work runs on the connections that
// VkRunInTransaction and VkRunOnConnection open for it (a save's, say), in
// the order they ran. The hook that watches them is reset however the work
// ends, a throw included, so that it never watches the next test's
// connections.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "desktop/core/TransactionWork.h"
#include "platform/Odbc.h"

namespace vktest {

inline std::vector<std::string> StatementsRunBy(const std::function<void()>& work) {
    std::vector<std::string> statements;
    VkSetTransactionConnectionHookForTesting([&statements](CDatabase& connection) {
        connection.SetStatementObserver([&statements](const std::string& sql) { statements.push_back(sql); });
    });
    struct ResetHook {
        ~ResetHook() { VkSetTransactionConnectionHookForTesting(nullptr); }
    } reset;
    work();
    return statements;
}

}  // namespace vktest
