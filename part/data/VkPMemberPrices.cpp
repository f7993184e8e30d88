#include "VkPMemberPrices.h"

#include "VkPMemberPriceTable.h"

const CVkColumns<CVkPMemberPrice>& CVkPMemberPrice::Columns() {
    static const CVkColumns<CVkPMemberPrice> columns = {
        {"Area", &CVkPMemberPrice::Area},
        {"Contract", &CVkPMemberPrice::Contract},
        {"Category_Price", &CVkPMemberPrice::Category_Price},
    };
    return columns;
}

CVkPMemberPrices::CVkPMemberPrices(CDatabase* pMemberDatabase, int nDatabaseType, const CString& strTableName)
    : CVkPMemberTable(pMemberDatabase, nDatabaseType), m_strTableName(strTableName) {}

bool CVkPMemberPrices::NameRefused() {
    if (IsMemberPriceTableName(m_strTableName)) return false;
    m_strLastError.Format("\"%s\" cannot name a price table.", m_strTableName.GetString());
    return true;
}

CString CVkPMemberPrices::AllAreasOf(const CString& strContract) const {
    return TextIs("Contract", strContract) + " AND " + TextIs("Area", "<All>");
}

bool CVkPMemberPrices::ReadAllAreasPrice(const CString& strContract, CString& strPrice, bool& bFound) {
    bFound = false;
    strPrice.Empty();
    if (NameRefused()) return false;
    const int n = Select("Category_Price", AllAreasOf(strContract), "");
    if (n < 0) return false;
    if (n > 0) {
        bFound = true;
        strPrice = GetAt(0)->GetCategoryPrice();
    }
    return true;
}

bool CVkPMemberPrices::WriteAllAreasPrice(const CString& strContract, const CString& strPrice) {
    CString stored;
    bool bFound = false;
    if (!ReadAllAreasPrice(strContract, stored, bFound)) return false;
    if (bFound)
        return Execute(CString::Sprintf("UPDATE |s|%s|e| SET |s|Category_Price|e| = ", TableName()) + Quote(strPrice) +
                       " WHERE " + AllAreasOf(strContract));
    CVkPMemberPrice row;
    row.SetArea("<All>");
    row.SetContract(strContract);
    row.SetCategoryPrice(strPrice);
    return InsertEveryColumn(row);
}
