// Every SQLite connection of the process refuses the SQL functions that load
// code or hand out pointers (load_extension, fts3_tokenizer). The SQLite
// ODBC driver turns extension loading on at each connect and ODBC has no
// call to turn it off; the driver runs in this process on the same
// libsqlite3, so an authorizer installed on each new connection by an
// automatic extension covers its connections as well as any other.
#pragma once

// Registers the automatic extension; once per process, before the first
// connection (CDatabase calls it when it connects). Safe to call again.
void InstallSqliteGuard();

// True when the guard refuses a function of that name (case ignored).
bool IsRefusedSqliteFunction(const char* name);
