// Reads that fail as the database makes them fail, for the tests of what
// the user is told then: a data source that cannot be reached, the
// database's own text of a failure, and the notice that carries it.
#pragma once

#include <functional>
#include <string>

#include "platform/Notice.h"
#include "platform/Odbc.h"
#include "dbcore/VkSqlDialect.h"
#include "util/VkUFunctions.h"

namespace vktest {

// The database's own text (CDBException::m_strError) of what act does: a
// statement it refuses, a data source it cannot open; empty when act runs
// through.
inline std::string DatabaseText(const std::function<void()>& act) {
    try {
        act();
    } catch (CDBException* e) {
        const std::string text = e->m_strError.str();
        e->Delete();
        return text;
    }
    return std::string();
}

// While it lives, the table classes open a data source that does not exist,
// as when the database cannot be reached; the configured one again after.
class UnreachableDataSource {
public:
    static constexpr const char* kDSN = "vk_no_such_source";
    UnreachableDataSource() { CVkSqlDialect::UseDatabase(kDSN, CVkSqlDialect::GetDatabaseType()); }
    ~UnreachableDataSource() { CVkUFunctions::ResetCachedConfiguration(); }
    UnreachableDataSource(const UnreachableDataSource&) = delete;
    UnreachableDataSource& operator=(const UnreachableDataSource&) = delete;

    // The text the database gives for it.
    static std::string Text() {
        return DatabaseText([] {
            CDatabase db;
            db.Open(kDSN, FALSE, FALSE, "ODBC;", TRUE);
        });
    }
};

// Whether an error notice that begins with start carries the database's
// text.
inline bool ReportedWith(const CRecordingNoticeSink& notices, const CString& start, const std::string& text) {
    if (text.empty()) return false;
    for (const auto& n : notices.Notices())
        if (n.text.Find(start) == 0 && n.text.Find(text.c_str()) > 0 && (n.type & MB_ICONMASK) == MB_ICONERROR)
            return true;
    return false;
}

}  // namespace vktest
