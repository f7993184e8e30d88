#include "VkPOrganizationCategory.h"

#include <cctype>
#include <cstdlib>

#include "VkPMemberCategories.h"
#include "VkPMemberContracts.h"
#include "VkPMemberPriceTable.h"
#include "VkPMemberPrices.h"
#include "VkPMemberSubCategories.h"
#include "VkPMembers.h"
#include "VkUFunctions.h"

namespace {

// Runs DDL on the connection: the database's return code and text on
// failure.
bool RunOwnCategoryDDL(CDatabase& db, const CString& strSQL, int& nRetCode, CString& strError) {
    try {
        db.ExecuteSQL(strSQL);
        return true;
    } catch (CDBException* e) {
        nRetCode = e->m_nRetCode;
        strError = e->m_strError;
        strError.TrimRight();
        e->Delete();
        return false;
    }
}

}  // namespace

bool CVkPOrganizationCategory::HasDatabase() {
    if (m_pDatabase) return true;
    m_strLastError = "No member database is open.";
    return false;
}

bool CVkPOrganizationCategory::LoadContracts(CVkPContractPrices& prices) {
    prices.assign(1, {"<All>", ""});
    if (!HasDatabase()) return false;
    std::vector<CString> names;
    CVkPMemberContracts contracts(m_pDatabase, m_nDatabaseType);
    if (!contracts.SelectContractNames(names)) {
        m_strLastError = contracts.GetLastError();
        return false;
    }
    for (const CString& name : names) prices.push_back({name, ""});
    return true;
}

bool CVkPOrganizationCategory::Read(CVkPOwnCategorySettings& settings, bool& bFound) {
    const CString name = settings.strName;
    settings = CVkPOwnCategorySettings();
    settings.strName = name;
    bFound = false;
    if (!HasDatabase()) return false;
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    const int n = categories.SelectByName(name);
    bFound = n > 0;
    if (n < 0) m_strLastError = categories.GetLastError();
    if (n <= 0) return n == 0;
    const CVkPMemberCategory* row = categories.GetAt(0);
    settings.bMemberLimit = row->GetMemberLimit();
    settings.strMemberLimit = row->GetMembers();
    settings.bBlockCode = row->GetBlockCode();
    settings.strBlockCode = row->GetCode();
    return true;
}

bool CVkPOrganizationCategory::ReadPrices(const CString& strName, CVkPContractPrices& prices) {
    if (!HasDatabase()) return false;
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    const int n = categories.SelectByName(strName);
    if (n < 0) m_strLastError = categories.GetLastError();
    if (n <= 0 || categories.GetAt(0)->GetTableName().IsEmpty()) return n >= 0;
    CVkPMemberPrices table(m_pDatabase, m_nDatabaseType, categories.GetAt(0)->GetTableName());
    for (size_t i = 1; i < prices.size(); ++i) {
        bool bFound = false;
        if (!table.FindPrice(prices[i].strContract, "<All>", prices[i].strPrice, bFound)) {
            m_strLastError = table.GetLastError();
            return false;
        }
    }
    return true;
}

CString CVkPOrganizationCategory::Validate(const CVkPOwnCategorySettings& settings, Field* pField) {
    Field field = Field::None;
    CString error;
    if (VkNameForm(settings.strName).IsEmpty()) {
        field = Field::Name;
        error = "Enter Category Name.";
    } else if (settings.bMemberLimit && LimitOf(settings.strMemberLimit) < 1) {
        field = Field::MemberLimit;
        error = "Member Limit must be greater than Zero(0).";
    } else if (settings.bBlockCode && settings.strBlockCode.IsEmpty()) {
        field = Field::BlockCode;
        error = "Enter Block Code.";
    } else if (settings.bBlockCode && VkCharacterCount(settings.strBlockCode) > 50) {
        field = Field::BlockCode;
        error = "Block Code is too long (at most 50 characters).";
    } else if (settings.bMemberLimit && settings.strMemberLimit.GetLength() > 9) {
        field = Field::MemberLimit;
        error = "Member Limit is too long (at most 9 digits).";
    }
    if (pField) *pField = field;
    return error;
}

long CVkPOrganizationCategory::LimitOf(const CString& strMemberLimit) {
    return std::atol(strMemberLimit.GetString());
}

bool CVkPOrganizationCategory::IsFull(bool bMemberLimit, const CString& strMemberLimit, long lMembers) {
    const long limit = LimitOf(strMemberLimit);
    return bMemberLimit && limit > 0 && lMembers >= limit;
}

long CVkPOrganizationCategory::CountMembers(const CString& strName) {
    if (!HasDatabase()) return -1;
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    const long n = members.CountInCategory(strName);
    if (n < 0) m_strLastError = members.GetLastError();
    return n;
}

bool CVkPOrganizationCategory::WritePrices(const CString& strTableName, const CVkPContractPrices& prices) {
    CVkPMemberPrices table(m_pDatabase, m_nDatabaseType, strTableName);
    for (size_t i = 1; i < prices.size(); ++i)
        if (!table.SetPrice(prices[i].strContract, "<All>", prices[i].strPrice)) {
            m_strLastError = table.GetLastError();
            return false;
        }
    return true;
}

CString CVkPOrganizationCategory::DropTableSQL(const CString& strTableName) const {
    // A price table that is already gone is no reason to keep its category.
    const bool bIfExists = m_nDatabaseType == VK_DB_SQLITE || m_nDatabaseType == VK_DB_MYSQL;
    return CVkSqlDialect::SQLColumnEscape(CString(bIfExists ? "DROP TABLE IF EXISTS" : "DROP TABLE") + " |s|" +
                                              strTableName + "|e|",
                                          m_nDatabaseType);
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::Add(const CVkPOwnCategorySettings& settings,
                                                               const CVkPContractPrices& prices,
                                                               const CString& strAddedBy) {
    m_strLastError = Validate(settings);
    if (!m_strLastError.IsEmpty()) return Result::Refused;
    if (!HasDatabase()) return Result::Failed;
    const CString name = VkNameForm(settings.strName);
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    const int n = categories.SelectByName(name);
    if (n != 0) {
        m_strLastError = n > 0 ? CString("Category name already exist.") : categories.GetLastError();
        return n > 0 ? Result::NameExists : Result::Failed;
    }
    const long members = CountMembers(name);
    if (members < 0) return Result::Failed;

    const CString tableName = CVkUFunctions::MakeDBWebSafe(name, false);
    const CString create = MemberPriceTableCreateSQL(tableName, m_nDatabaseType);
    if (create.IsEmpty()) {
        m_strLastError.Format("Category table could not be created.\n\n\"%s\" cannot name a price table: use "
                              "letters, digits, blanks and signs only, at most 64.",
                              tableName.GetString());
        return Result::Refused;
    }
    int nRetCode = 0;
    CString error;
    if (!RunOwnCategoryDDL(*m_pDatabase, create, nRetCode, error)) {
        m_strLastError.Format("Category table could not be created.\n\nCREATE TABLE Return Code = %d\n%s", nRetCode,
                              error.GetString());
        return Result::Failed;
    }

    CVkPMemberCategory row;
    row.SetCategory(name);
    row.SetTableName(tableName);
    row.SetBlockCode(settings.bBlockCode);
    row.SetCode(settings.bBlockCode ? settings.strBlockCode : CString());
    row.SetMemberLimit(settings.bMemberLimit);
    row.SetMembers(settings.bMemberLimit ? settings.strMemberLimit : CString());
    row.SetFull(IsFull(settings.bMemberLimit, settings.strMemberLimit, members));
    row.SetAddedBy(strAddedBy);
    {
        CDBTransaction transaction(*m_pDatabase);
        bool ok = categories.InsertCategory(row);
        if (!ok) m_strLastError = categories.GetLastError();
        ok = ok && WritePrices(tableName, prices);
        if (ok && !transaction.Commit()) {
            m_strLastError = "Could not commit the new category.";
            ok = false;
        }
        if (ok) return Result::Done;
        transaction.Rollback();
    }
    // The table was made for this category only: it goes with it.
    m_strLastError = "Category could not be saved.\n\n" + m_strLastError;
    if (!RunOwnCategoryDDL(*m_pDatabase, DropTableSQL(tableName), nRetCode, error))
        m_strLastError.AppendFormat("\n\nDROP TABLE Return Code = %d\n%s", nRetCode, error.GetString());
    return Result::Failed;
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::Update(const CVkPOwnCategorySettings& settings,
                                                                  const CVkPContractPrices& prices,
                                                                  const CString& strAddedBy) {
    m_strLastError = Validate(settings);
    if (!m_strLastError.IsEmpty()) return Result::Refused;
    if (!HasDatabase()) return Result::Failed;
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    const int n = categories.SelectByName(VkNameForm(settings.strName));
    if (n < 0) {
        m_strLastError = categories.GetLastError();
        return Result::Failed;
    }
    if (n == 0) return Add(settings, prices, strAddedBy);
    CVkPMemberCategory row = *categories.GetAt(0);
    const long members = CountMembers(row.GetCategory());
    if (members < 0) return Result::Failed;
    if (!row.GetTableName().IsEmpty() && !IsMemberPriceTableName(row.GetTableName())) {
        m_strLastError.Format("The prices of the category cannot be saved: \"%s\" cannot name a price table.",
                              row.GetTableName().GetString());
        return Result::Refused;
    }
    row.SetBlockCode(settings.bBlockCode);
    row.SetCode(settings.bBlockCode ? settings.strBlockCode : CString());
    row.SetMemberLimit(settings.bMemberLimit);
    row.SetMembers(settings.bMemberLimit ? settings.strMemberLimit : CString());
    row.SetFull(IsFull(settings.bMemberLimit, settings.strMemberLimit, members));

    CDBTransaction transaction(*m_pDatabase);
    bool ok = categories.UpdateSettings(row);
    if (!ok) m_strLastError = categories.GetLastError();
    ok = ok && (row.GetTableName().IsEmpty() || WritePrices(row.GetTableName(), prices));
    if (ok && !transaction.Commit()) {
        m_strLastError = "Could not commit the category.";
        ok = false;
    }
    if (ok) return Result::Done;
    transaction.Rollback();
    m_strLastError = "Category could not be saved.\n\n" + m_strLastError;
    return Result::Failed;
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::GiveUp(const CString& strName,
                                                                  const CString& strToCategory,
                                                                  const CString& strToSubCategory) {
    if (!HasDatabase()) return Result::Failed;
    // What is given up, read first so that it can be put back.
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    CVkPMemberSubCategories subs(m_pDatabase, m_nDatabaseType);
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    const int nRows = categories.SelectByName(strName);
    const int nSubs = nRows < 0 ? -1 : subs.SelectOfCategory(strName);
    std::vector<CVkPMembers::CategoryMember> moved;
    if (nRows < 0 || nSubs < 0 || !members.ReadCategoryMembers(strName, moved)) {
        m_strLastError = nRows < 0 ? categories.GetLastError() : nSubs < 0 ? subs.GetLastError()
                                                                          : members.GetLastError();
        return Result::Failed;
    }
    const bool bHasRow = nRows > 0;
    const CVkPMemberCategory row = bHasRow ? *categories.GetAt(0) : CVkPMemberCategory();
    std::vector<CVkPMemberSubCategory> subRows;
    for (int i = 0; i < nSubs; ++i) subRows.push_back(*subs.GetAt(i));
    const CString tableName = row.GetTableName();
    if (!tableName.IsEmpty() && !IsMemberPriceTableName(tableName)) {
        m_strLastError.Format("The category cannot be given up: its price table \"%s\" cannot be dropped here.",
                              tableName.GetString());
        return Result::Refused;
    }

    {
        CDBTransaction transaction(*m_pDatabase);
        bool ok = moved.empty() || members.MoveCategory(strName, strToCategory, strToSubCategory);
        if (!ok) m_strLastError = members.GetLastError();
        if (ok && !(ok = subs.DeleteByCategory(strName))) m_strLastError = subs.GetLastError();
        if (ok && bHasRow && !(ok = categories.DeleteByName(strName))) m_strLastError = categories.GetLastError();
        if (ok && !transaction.Commit()) {
            m_strLastError = "Could not commit the changes to the category.";
            ok = false;
        }
        if (!ok) {
            transaction.Rollback();
            m_strLastError = "Category could not be given up.\n\n" + m_strLastError;
            return Result::Failed;
        }
    }
    if (tableName.IsEmpty()) return Result::Done;

    // The row is gone before its table, so no row ever names a dropped
    // table; a table that stays gets its row back.
    int nRetCode = 0;
    CString error;
    if (RunOwnCategoryDDL(*m_pDatabase, DropTableSQL(tableName), nRetCode, error)) return Result::Done;
    m_strLastError.Format("DROP TABLE Return Code = %d\n%s", nRetCode, error.GetString());
    CDBTransaction transaction(*m_pDatabase);
    bool ok = categories.InsertCategory(row);
    CString restoreError = ok ? CString() : categories.GetLastError();
    for (const CVkPMemberSubCategory& sub : subRows)
        if (ok && !(ok = subs.InsertSubCategory(sub))) restoreError = subs.GetLastError();
    for (const CVkPMembers::CategoryMember& m : moved)
        if (ok && !(ok = members.SetCategory(m.strID, strName, m.strSubCategory)))
            restoreError = members.GetLastError();
    if (ok && !transaction.Commit()) {
        restoreError = "Could not commit the changes.";
        ok = false;
    }
    if (ok) {
        m_strLastError += "\n\nThe category was kept.";
    } else {
        transaction.Rollback();
        m_strLastError += "\n\nThe category could not be put back: " + restoreError;
    }
    return Result::Failed;
}
