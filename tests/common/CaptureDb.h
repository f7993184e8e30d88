// A connection without an engine that keeps the text of every statement
// run through ExecuteSQL, for the database kinds that have no engine here
// (0 Access, 2 SQL Server): a table class given it as its borrowed
// connection writes its INSERT, UPDATE and DELETE into Statements(). Reads
// (Select, the new-id query) fail as on a closed connection.
#pragma once

#include <string>
#include <vector>

#include "platform/Odbc.h"

namespace vktest {

class CCaptureDatabase : public CDatabase {
public:
    void ExecuteSQL(LPCTSTR sql) override { m_statements.emplace_back(sql ? sql : ""); }
    const std::vector<std::string>& Statements() const { return m_statements; }
    void Clear() { m_statements.clear(); }

private:
    std::vector<std::string> m_statements;
};

}  // namespace vktest
