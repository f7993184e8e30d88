#include "platform/SqliteGuard.h"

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
        // The engine's memory statistics are read by nothing here; kept,
        // every allocation of every connection takes one process-wide lock.
        // Set before the engine starts (the call below starts it).
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(GuardConnection));
    });
}
