// The rows of one member category's price table (its name is the
// category's Table_Name): the price of a contract per area, Area "<All>"
// for the category itself. The table's name comes from data, so a name
// that IsMemberPriceTableName refuses is never put into a statement: every
// operation then fails with a clear reason.
#pragma once

#include "VkPMemberTable.h"

class CVkPMemberPrice : public CObject {
    VK_COLUMN(CString, Area, Area, "")
    VK_COLUMN(CString, Contract, Contract, "")
    VK_COLUMN(CString, Category_Price, CategoryPrice, "")
public:
    long GetID() const { return -1; }
    CString Validate() const { return CString(); }
    static const CVkColumns<CVkPMemberPrice>& Columns();
};

class CVkPMemberPrices : public CVkPMemberTable<CVkPMemberPrice> {
public:
    CVkPMemberPrices(CDatabase* pMemberDatabase, int nDatabaseType, const CString& strTableName);
    long Add(CVkPMemberPrice*) = delete;

    // ---- the organization's own category
    // The category's own price ("<All>") of the contract: true with bFound
    // and the price, or true with bFound false when there is no such row;
    // false on a database error or a refused table name.
    bool ReadAllAreasPrice(const CString& strContract, CString& strPrice, bool& bFound);
    // Sets the category's own price of the contract: the row is updated, or
    // added when there is none.
    bool WriteAllAreasPrice(const CString& strContract, const CString& strPrice);

protected:
    const char* TableName() const override { return m_strTableName.GetString(); }
    const char* Noun() const override { return "price"; }

private:
    bool NameRefused();
    CString AllAreasOf(const CString& strContract) const;

    CString m_strTableName;
};
