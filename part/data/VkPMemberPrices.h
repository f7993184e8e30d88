// The rows of one member category's price table (VkPMemberPriceTable.h):
// the category's price per contract and area, Area "<All>" for the
// category itself and a sub-category's name for that sub-category. The
// table is key-less; a (Contract, Area) pair names its row.
//
// Use: construct on the member database's connection with its kind and the
// table's name as [Categories].Table_Name holds it. A name that
// IsMemberPriceTableName refuses is never put into a statement: every
// operation then fails with that reason.
#pragma once

#include "part/data/VkPMemberTable.h"

class CVkPMemberPrice : public CObject {
    VK_COLUMN(CString, Contract, Contract, "")
    VK_COLUMN(CString, Area, Area, "")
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

    // The name passes IsMemberPriceTableName.
    bool IsNameAccepted() const { return m_bNameAccepted; }

    // The Category_Price of the first row of the contract and area; bFound
    // false (and the price empty) when there is none. False on a refused
    // name or a database error.
    // bLock reads it under lock (a save's check, inside its transaction).
    bool FindPrice(const CString& strContract, const CString& strArea, CString& strPrice, bool& bFound,
                   bool bLock = false);
    // Sets Category_Price of the rows of the contract and area, or adds the
    // row (Contract, Area, Category_Price) when there is none; an empty
    // price adds no row. One transaction (the caller's when one is open).
    bool SetPrice(const CString& strContract, const CString& strArea, const CString& strPrice);

protected:
    const char* TableName() const override { return m_strTableName.GetString(); }
    const char* Noun() const override { return "price"; }
    int TextColumnSize(const char* pszColumn) const override;

private:
    bool RefuseName();
    CString RowIs(const CString& strContract, const CString& strArea) const;

    CString m_strTableName;
    bool m_bNameAccepted;
};
