// The connections of their own that a program's work opens (those of
// VkRunInTransaction and VkRunOnConnection).
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "desktop/core/TransactionWork.h"

namespace vktest {

// The connections work opens.
inline int ConnectionsOpened(const std::function<void()>& work) {
    int connections = 0;
    VkSetTransactionConnectionHookForTesting([&](CDatabase&) { ++connections; });
    work();
    VkSetTransactionConnectionHookForTesting(nullptr);
    return connections;
}

// An edit's save (save(change, error)) of its row as read and then with a
// field changed: each succeeds and opens the connections given.
inline void ExpectSavesOpen(const char* pszWhat, const std::function<bool(bool, CString&)>& save, int asRead,
                            int changed) {
    for (bool change : {false, true}) {
        CString error;
        const int opened = ConnectionsOpened([&] { EXPECT_TRUE(save(change, error)) << pszWhat << ": " << error; });
        EXPECT_EQ(opened, change ? changed : asRead) << pszWhat << (change ? " changed" : " as read");
    }
}

}  // namespace vktest
