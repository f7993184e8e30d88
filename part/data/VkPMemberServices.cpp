/*
 * Answers whether a member may be admitted, whether a hold applies to it, and what a contract
 * costs in a price table. Eligibility runs from the current membership through its entries and the
 * contract's weekday windows to the holds, and stops at the first refusal; a member without a
 * current membership is judged by its cover instead. The database methods reset m_strLastError and
 * then set up a notice capture on it before they query.
 */
#include "part/data/VkPMemberServices.h"

#include "util/ProductCodes.h"
#include "part/data/VkPMemberContracts.h"
#include "part/data/VkPMemberHolds.h"
#include "part/data/VkPMemberPriceTable.h"
#include "part/data/VkPMembers.h"
#include "part/data/VkPMemberships.h"

// Shows no window: the text is kept and the caller gets the default answer for the box type, so
// code that asks a question goes on without a user.
int CVkPMemberNoticeCapture::MessageBox(const CString& text, const CString&, UINT type) {
    Keep(text);
    return DefaultNoticeAnswer(type);
}

void CVkPMemberNoticeCapture::Balloon(const CString&, const CString& text, UINT, int) { Keep(text); }

void CVkPMemberNoticeCapture::Keep(const CString& text) {
    // The test is for a substring, so a repeated notice, or one contained in the text kept so far,
    // is not added again.
    if (text.IsEmpty() || m_strText.Find(text) >= 0) return;
    if (!m_strText.IsEmpty()) m_strText += "\r\n";
    m_strText += text;
}

CVkPMemberServices::CVkPMemberServices(CDatabase* pMemberDatabase, int nDatabaseType, Clock clock)
    : m_pDatabase(pMemberDatabase), m_nDatabaseType(nDatabaseType), m_clock(std::move(clock)) {
    // Tests the member, not the parameter, which has been moved from by now.
    if (!m_clock) m_clock = [] { return COleDateTime::GetCurrentTime(); };
}

int CVkPMemberServices::IsMemberEligible(const CString& strID, const CString& strProductCode,
                                         const CString& strOption1, bool bCheckOwnID,
                                         const CString& strHouseholdID) {
    m_strLastError.Empty();
    const CVkPMemberNoticeCapture notices(m_strLastError);
    if (!VkPMemberDatabaseOpen(m_pDatabase, m_strLastError)) return kEligibilityError;
    // Read once, so membership, cover and contract window are judged at the same moment.
    const COleDateTime now = m_clock();
    // DoesMemberHaveHold returns false both for "no hold" and for a failure; the flag tells them
    // apart, so a database error never counts as eligible.
    const auto holdResult = [&](const CString& strHeldID) {
        bool failed = false;
        const bool held = DoesMemberHaveHold(strHeldID, strProductCode, strOption1, "All", "", &failed);
        if (failed) return static_cast<int>(kEligibilityError);
        return held ? static_cast<int>(kOnHold) : static_cast<int>(kEligible);
    };

    CVkPMemberships memberships(m_pDatabase, m_nDatabaseType);
    const int current = memberships.MakeCurrentOfMember(strID, now, false);
    if (current < 0) {
        m_strLastError = memberships.GetLastError();
        return kEligibilityError;
    }
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    // This path skips the entries and weekday checks, and looks for holds under strID whatever
    // bCheckOwnID says.
    if (current == 0) {
        const int covered = members.SelectCoveredOn(strID, now);
        if (covered < 0) {
            m_strLastError = members.GetLastError();
            return kEligibilityError;
        }
        return covered == 0 ? static_cast<int>(kNotCurrent) : holdResult(strID);
    }

    const CVkPMembership& membership = *memberships.GetAt(0);
    if (membership.EntriesUsedUp()) return kEntriesUsedUp;

    CVkPMemberContracts contracts(m_pDatabase, m_nDatabaseType);
    // COleDateTime counts Sunday as 1, so the weekday passed runs from 0 to 6: a Wednesday gives 4
    // - 1 = 3.
    const int rows = contracts.SelectForWeekday(membership.GetContractName(), now.GetDayOfWeek() - 1);
    if (rows < 0) {
        m_strLastError = contracts.GetLastError();
        return kEligibilityError;
    }
    if (rows == 0) return kNotCurrent;
    // The first row decides whether windows matter at all. If they do, one row whose window
    // contains now is enough. The zero-row return above must stay ahead of GetAt(0).
    bool admitted = !contracts.GetAt(0)->GetDayTimeAccess();
    for (int i = 0; i < rows && !admitted; ++i) admitted = contracts.GetAt(i)->WindowContains(now);
    if (!admitted) return kNotCurrent;
    return holdResult(bCheckOwnID ? strID : strHouseholdID);
}

bool CVkPMemberServices::DoesMemberHaveHold(const CString& strID, const CString& strProductCode,
                                            const CString& strOption1, const CString& strOption2,
                                            const CString& strOption3, bool* pbFailed) {
    if (pbFailed) *pbFailed = false;
    m_strLastError.Empty();
    const CVkPMemberNoticeCapture notices(m_strLastError);
    if (!VkPMemberDatabaseOpen(m_pDatabase, m_strLastError)) {
        if (pbFailed) *pbFailed = true;
        return false;
    }
    // Other products get "no hold" without a query, but only after the open check, so a closed
    // database is still reported as a failure for them.
    if (strProductCode != kTessamarProductCode) return false;
    CVkPMemberHolds holds(m_pDatabase, m_nDatabaseType);
    const int found = holds.SelectApplying(strID, strProductCode, m_clock(), strOption1, strOption2, strOption3);
    if (found < 0) {
        m_strLastError = holds.GetLastError();
        if (pbFailed) *pbFailed = true;
        return false;
    }
    return found > 0;
}

bool CVkPMemberServices::GetContractPrice(const CString& strPriceTable, const CString& strArea,
                                          const CString& strContract, CString& strPrice) {
    m_strLastError.Empty();
    const CVkPMemberNoticeCapture notices(m_strLastError);
    if (!VkPMemberDatabaseOpen(m_pDatabase, m_strLastError)) return false;
    // The name goes into the statement as an identifier, where quoting it as a value would not
    // work, so it has to pass this check first.
    if (!IsMemberPriceTableName(strPriceTable)) {
        m_strLastError.Format("\"%s\" cannot name a price table.", strPriceTable.GetString());
        return false;
    }
    const auto quote = [&](const CString& s) { return "'" + CVkSqlDialect::MakeSQLSafe(s, m_nDatabaseType) + "'"; };
    const CString sql = "SELECT |s|Category_Price|e| FROM |s|" + strPriceTable + "|e| WHERE |s|Area|e| = " +
                        quote(strArea.IsEmpty() ? CString("<All>") : strArea) + " AND |s|Contract|e| = " +
                        quote(strContract);
    // Stays in place when the read succeeds without handing over a field; the caller then gets
    // "0.00".
    CString price = "$0.00";
    CVkStatementRunner runner(m_pDatabase, m_nDatabaseType);
    if (!runner.ReadFirstField(sql, "Category_Price", [&](const CDynamicField& f) { price = f.AsString(); })) {
        m_strLastError = runner.GetLastError();
        return false;
    }
    // One leading dollar sign is removed: "$25.00" becomes "25.00", and "25.00" stays as it is.
    // strPrice is assigned only here, so a failed call leaves the caller's value alone.
    if (price.Left(1) == "$") price = price.Mid(1);
    strPrice = price;
    return true;
}
