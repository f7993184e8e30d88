// An organization's own member category in the member database: its row of
// [Categories], its price table (named after the category, made web-safe)
// with a new-member price per contract, and the members that belong to it.
// What the organization page does with it, without a window.
//
// Use: construct on the member database's connection and kind (borrowed,
// never closed). LoadContracts gives the price rows the category dialog
// edits; Read and ReadPrices fill them from a stored category. Add makes a
// new category, Update changes a stored one, GiveUp removes it after moving
// its members. Each is all or nothing; on failure GetLastError holds the
// message to show. Without a member database every operation fails.
#pragma once

#include "CString.h"
#include "Odbc.h"
#include "VkPContractPrices.h"

struct CVkPOwnCategorySettings {
    CString strName;
    bool bMemberLimit = false;
    // The limit as typed; its leading whole number counts.
    CString strMemberLimit;
    bool bBlockCode = false;
    CString strBlockCode;
};

class CVkPOrganizationCategory {
public:
    CVkPOrganizationCategory(CDatabase* pMemberDatabase, int nDatabaseType)
        : m_pDatabase(pMemberDatabase), m_nDatabaseType(nDatabaseType) {}

    enum class Result { Done, NameExists, Refused, Failed };

    // The rows of the category dialog: "<All>", then every contract once,
    // in order; prices empty.
    bool LoadContracts(CVkPContractPrices& prices);
    // The stored settings of the category strName of settings; bFound false
    // (and the settings cleared but the name) when it has no row.
    bool Read(CVkPOwnCategorySettings& settings, bool& bFound);
    // The category's own price of every contract row (all but the first)
    // from its price table; a contract without a price keeps an empty one.
    bool ReadPrices(const CString& strName, CVkPContractPrices& prices);

    // The setting a refusal is about.
    enum class Field { None, Name, MemberLimit, BlockCode };
    // The first reason the settings cannot be stored ("Enter Category
    // Name.", ...), empty when they can; pField receives its setting.
    static CString Validate(const CVkPOwnCategorySettings& settings, Field* pField = nullptr);
    // The leading whole number of a limit text (0 when there is none).
    static long LimitOf(const CString& strMemberLimit);
    // A category is full when it has a limit and its members reach it.
    static bool IsFull(bool bMemberLimit, const CString& strMemberLimit, long lMembers);

    // A new category: refused when the settings are not valid (Refused) or
    // the name exists (NameExists, "Category name already exist."). The
    // price table is made first; the row and the prices are then written in
    // one transaction, and when that fails the table is dropped again.
    // Added_By is the calling product's code.
    Result Add(const CVkPOwnCategorySettings& settings, const CVkPContractPrices& prices,
               const CString& strAddedBy);
    // A stored category: its block code, limit and Full, and the prices of
    // the contract rows (updated or added), in one transaction. A category
    // whose row is gone is made anew (Add).
    Result Update(const CVkPOwnCategorySettings& settings, const CVkPContractPrices& prices,
                  const CString& strAddedBy);
    // The number of members of the category, -1 on a database error.
    long CountMembers(const CString& strName);
    // Gives the category up: its members get the category and sub-category
    // given, its sub-categories and its row are deleted (one transaction),
    // then its price table is dropped. When the table cannot be dropped,
    // the row, the sub-categories and the members' categories are put back
    // as they were, and the result is Failed with the reason.
    Result GiveUp(const CString& strName, const CString& strToCategory, const CString& strToSubCategory);

    CString GetLastError() const { return m_strLastError; }

private:
    // False, with the reason, without a member database.
    bool HasDatabase();
    bool WritePrices(const CString& strTableName, const CVkPContractPrices& prices);
    CString DropTableSQL(const CString& strTableName) const;

    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    CString m_strLastError;
};
