/*
 * Reads and writes the prices in one category's table, whose name is fixed at construction. The
 * name is judged once there, and FindPrice and SetPrice look at the result before they build a
 * statement. Both choose their rows through RowIs, so a lookup and a write mean the same rows by a
 * contract and area.
 */
#include "part/data/VkPMemberPrices.h"

#include <cstring>

#include "part/data/VkPMemberPriceTable.h"

const CVkColumns<CVkPMemberPrice>& CVkPMemberPrice::Columns() {
    static const CVkColumns<CVkPMemberPrice> columns = {
        {"Contract", &CVkPMemberPrice::Contract},
        {"Area", &CVkPMemberPrice::Area},
        {"Category_Price", &CVkPMemberPrice::Category_Price},
    };
    return columns;
}

// The result is 0 for a whole-number column and also for a name that is not in the list.
int CVkPMemberPrices::TextColumnSize(const char* pszColumn) const {
    // Every price table has the columns of the price table list.
    for (const CVkPMemberPriceColumn& c : VkPMemberPriceColumns())
        if (std::strcmp(c.name, pszColumn) == 0) return c.size;
    return 0;
}

CVkPMemberPrices::CVkPMemberPrices(CDatabase* pMemberDatabase, int nDatabaseType, const CString& strTableName)
    : CVkPMemberTable(pMemberDatabase, nDatabaseType), m_strTableName(strTableName),
      m_bNameAccepted(IsMemberPriceTableName(strTableName)) {}

// Returns false in every case, so a caller can set the reason and leave in one statement.
bool CVkPMemberPrices::RefuseName() {
    m_strLastError.Format("\"%s\" cannot name a price table.", m_strTableName.GetString());
    return false;
}

CString CVkPMemberPrices::RowIs(const CString& strContract, const CString& strArea) const {
    return TextIs("Contract", strContract) + " AND " + TextIs("Area", strArea);
}

bool CVkPMemberPrices::FindPrice(const CString& strContract, const CString& strArea, CString& strPrice,
                                 bool& bFound, bool bLock) {
    // Both results are reset first, so a refused name or a failed read cannot leave an earlier
    // price behind.
    strPrice.Empty();
    bFound = false;
    if (!m_bNameAccepted) return RefuseName();
    const int found = bLock ? SelectForUpdate("Category_Price", RowIs(strContract, strArea), "")
                            : Select("Category_Price", RowIs(strContract, strArea), "");
    if (found < 0) return false;
    // bFound tells a stored row with an empty price from no row at all; strPrice is empty in both
    // cases.
    if (found > 0) {
        bFound = true;
        strPrice = GetAt(0)->GetCategoryPrice();
    }
    return true;
}

bool CVkPMemberPrices::SetPrice(const CString& strContract, const CString& strArea, const CString& strPrice) {
    if (!m_bNameAccepted) return RefuseName();
    CVkPMemberPrice row;
    row.SetContract(strContract);
    row.SetArea(strArea);
    row.SetCategoryPrice(strPrice);
    // Tested before the transaction, so a text that is too long changes nothing.
    if (RefuseTooLong(row)) return false;
    const CString where = RowIs(strContract, strArea);
    // The lookup and the write it decides on share one transaction.
    return RunAtomically([&] {
        const int found = Select("Contract", where, "");
        if (found < 0) return false;
        // The table has no key, so several rows may match; the UPDATE sets the price in all of
        // them.
        if (found > 0)
            return Execute("UPDATE |s|" + m_strTableName + "|e| SET |s|Category_Price|e| = " + Quote(strPrice) +
                           " WHERE " + where);
        // An empty price clears rows that exist, in the branch above, but is no reason to add one.
        if (strPrice.IsEmpty()) return true;
        return Execute(CString::Sprintf("INSERT INTO |s|%s|e| (|s|Contract|e|, |s|Area|e|, |s|Category_Price|e|) "
                                        "VALUES (%s, %s, %s)",
                                        m_strTableName.GetString(), Quote(strContract), Quote(strArea),
                                        Quote(strPrice)));
    });
}
