// The membership services the sibling products call without a window:
// whether a member may enter now, whether a hold applies to a member, and
// the price of a contract for a member category.
//
// Use: construct on the member database's open connection (owned by the
// caller) with that database's kind (CVkSqlDialect::GetMemberDatabaseType),
// then call the services. The calling product's one-letter code is 'Q',
// 'L', 'T' or 'B'. Only the facility product ('T') keeps holds: for every
// other code no hold applies. "Now" is read from the clock once per call;
// the default clock is the system's, tests give their own.
//
// Each service reports a database error (or a refused table name) as its
// failure result, with the reason in GetLastError(): a failure never reads
// as an answer. A null or closed connection is such a failure: no service
// opens a connection of its own. No service shows a box: while a service
// runs, the notices of the code below it (a failed read's message) go into
// GetLastError(), each text once.
#pragma once

#include <functional>

#include "platform/CString.h"
#include "platform/Notice.h"
#include "platform/OleDateTime.h"

class CDatabase;

// While it lives, every notice (box or balloon) goes into strText instead
// of the sink that was in use: a text strText holds already is not added
// again, another one is added on a line of its own. Boxes take their
// default answer.
class CVkPMemberNoticeCapture : private CNoticeSink {
public:
    explicit CVkPMemberNoticeCapture(CString& strText) : m_strText(strText), m_installed(*this) {}

private:
    int MessageBox(const CString& text, const CString& caption, UINT type) override;
    void Balloon(const CString& title, const CString& text, UINT icon, int ms) override;
    void Keep(const CString& text);

    CString& m_strText;
    CScopedNoticeSink m_installed;
};

class CVkPMemberServices {
public:
    using Clock = std::function<COleDateTime()>;

    // Results of IsMemberEligible.
    enum {
        kEligibilityError = -1,  // the database failed: GetLastError says why
        kEligible = 0,
        kNotCurrent = 1,         // no current membership (and no valid date range), or
                                 // outside the contract's days and hours
        kEntriesUsedUp = 2,      // the current membership's entries are used up
        kOnHold = 3,             // an active hold applies
    };

    CVkPMemberServices(CDatabase* pMemberDatabase, int nDatabaseType, Clock clock = Clock());

    // Whether the member strID may enter now, for the product strProductCode
    // within the scope strOption1 of its holds:
    // - a current membership (the first by Index) becomes the member's
    //   current one ([Members] Contract_Unit and its date range); its
    //   entries used up give kEntriesUsedUp; then its contract must admit
    //   now (a row of every day or of today; a first row without time
    //   access admits at any hour, else one row's window must hold now);
    //   the hold test is then made for strID when bCheckOwnID, else for the
    //   household's head strHouseholdID;
    // - without one, a member whose Start_Date..End_Date covers today, or an
    //   organization, is tested for holds on its own ID only;
    // - anything else is kNotCurrent.
    int IsMemberEligible(const CString& strID, const CString& strProductCode, const CString& strOption1,
                         bool bCheckOwnID, const CString& strHouseholdID);

    // Whether an active hold of the product applies to the member now,
    // within the scope given (CVkPMemberHolds::SelectApplying). False for
    // every product but 'T'. pbFailed, when given, is set when the database
    // failed (the result is then false).
    bool DoesMemberHaveHold(const CString& strID, const CString& strProductCode, const CString& strOption1,
                            const CString& strOption2, const CString& strOption3, bool* pbFailed = nullptr);

    // The price of the contract in the area (empty: the "<All>" row) from
    // the category's price table, without a leading "$"; "0.00" when the
    // table has no such row. False when the table name is refused
    // (IsMemberPriceTableName) or the database fails.
    bool GetContractPrice(const CString& strPriceTable, const CString& strArea, const CString& strContract,
                          CString& strPrice);

    CString GetLastError() const { return m_strLastError; }

private:
    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    Clock m_clock;
    CString m_strLastError;
};
