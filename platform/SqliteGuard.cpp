#include "SqliteGuard.h"

#include <sqlite3.h>

#include <mutex>

namespace {

int Authorize(void*, int action, const char*, const char* name, const char*, const char*) {
    return action == SQLITE_FUNCTION && IsRefusedSqliteFunction(name) ? SQLITE_DENY : SQLITE_OK;
}

int GuardConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_set_authorizer(db, Authorize, nullptr);
    return SQLITE_OK;
}

}  // namespace

bool IsRefusedSqliteFunction(const char* name) {
    if (!name) return false;
    for (const char* refused : {"load_extension", "fts3_tokenizer"})
        if (sqlite3_stricmp(name, refused) == 0) return true;
    return false;
}

void InstallSqliteGuard() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(GuardConnection));
    });
}
