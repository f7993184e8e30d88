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
// message to show. Without a member database every operation fails. The
// organization's save runs a change in steps (Prepare, Write, then Abandon
// or Finish) around its own transaction, so that the category and the
// organization's row are written together or not at all.
#pragma once

#include "platform/CString.h"
#include "platform/Odbc.h"
#include "part/data/VkPContractPrices.h"

struct CVkPOwnCategorySettings {
    CString strName;
    bool bMemberLimit = false;
    // The limit as typed; its leading whole number counts.
    CString strMemberLimit;
    bool bBlockCode = false;
    CString strBlockCode;
};

// The own category as the organization page read it as it opened, or as
// its last save wrote it: what a later save of it compares with the stored
// category.
struct CVkPOwnCategoryLoaded {
    // The page read the stored category (all its reads succeeded).
    bool bRead = false;
    // The category had a row then.
    bool bFound = false;
    CVkPOwnCategorySettings settings;
    // Row 0 "<All>", then the contracts, with the prices read.
    CVkPContractPrices prices;
};

// One change of an organization's own category, saved together with the
// organization's [Members] row (CVkPMemberSave::Save): what the page
// decided on before the save.
struct CVkPOwnCategoryChange {
    enum class Kind { None, Add, Update, GiveUp };
    Kind kind = Kind::None;
    // Add and Update: the settings and the prices; GiveUp: strName only.
    CVkPOwnCategorySettings settings;
    CVkPContractPrices prices;
    // The calling product's code, the Added_By of a new category.
    CString strAddedBy;
    // GiveUp: the category and sub-category its members move to.
    CString strToCategory;
    CString strToSubCategory;
    // Update: the category as the page read it or last saved it
    // (CVkPOrganizationCategory::Saved).
    CVkPOwnCategoryLoaded loaded;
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
    // What the organization page shows as it opens: the rows of
    // LoadContracts and, when the organization has a category of its own
    // (bOwnCategory), the stored settings of the category strName of
    // settings (Read; none for an empty name) and, for an organization
    // already stored (bStored), the category's prices. A read that fails
    // does not stop the others: false then, with their texts a line each.
    // pLoaded, when given, receives what was read for a later Update (read
    // only when every read succeeded).
    bool LoadForPage(bool bOwnCategory, bool bStored, CVkPOwnCategorySettings& settings,
                     CVkPContractPrices& prices, CVkPOwnCategoryLoaded* pLoaded = nullptr);
    // What the page holds as read once the change is saved: the settings
    // and prices it wrote (an Add or an Update), nothing after a GiveUp.
    static CVkPOwnCategoryLoaded Saved(const CVkPOwnCategoryChange& change);

    // The setting a refusal is about.
    enum class Field { None, Name, MemberLimit, BlockCode };
    // The first reason the settings cannot be stored ("Enter Category
    // Name.", ...), empty when they can; pField receives its setting.
    static CString Validate(const CVkPOwnCategorySettings& settings, Field* pField = nullptr);
    // The leading whole number of a limit text (0 when there is none).
    static long LimitOf(const CString& strMemberLimit);
    // A category is full when it has a limit and its members reach it.
    static bool IsFull(bool bMemberLimit, const CString& strMemberLimit, long lMembers);

    // A new category's name, when it can name a price table: empty, else
    // the refusal (which says what a name may hold).
    static CString CheckNewName(const CString& strName);
    // What the organization page tells at its "..." button when it plans an
    // Add or an Update, before the save: the first reason of Validate, and
    // for an Add that of CheckNewName or "Category name already exist."
    // when a category has the name; empty when none (and for any other
    // kind). A database that cannot tell is no refusal here: the save's
    // Prepare checks again and reports it.
    CString CheckPlanned(const CVkPOwnCategoryChange& change);

    // The steps of a change saved inside a transaction of the caller's on
    // the same connection (one object per change):
    // - Prepare, before the transaction: the checks (Refused, NameExists,
    //   "Category name already exist."; Failed on a database error) and,
    //   for a new category, its price table is made (DDL ends a
    //   transaction on some engines, so it never runs inside one);
    // - Write, inside it: the [Categories] row and its prices, or the
    //   members moved, the sub-categories and the row deleted;
    // - after the transaction, Abandon when it failed (the table Prepare
    //   made is dropped again) or Finish when it committed (a given-up
    //   category's price table is dropped; false with the reason when it
    //   could not be, the rest of the change stands).
    // An Update compares the stored category, read under lock in the
    // transaction, with change.loaded: the edited settings, and the price
    // of each contract whose price it changes (the only prices it writes);
    // on a difference it writes nothing (Failed with
    // kChangedByAnotherUserText), and so for a category deleted since it
    // was read ("The category ... was deleted by another user.") and for
    // an Update of a category the page did not read (kNotReadText). A
    // category that had no row already when the page read it is made anew.
    Result Prepare(const CVkPOwnCategoryChange& change);
    Result Write(const CVkPOwnCategoryChange& change);
    // Abandon and Finish: false with the reason when a table could not be
    // dropped.
    bool Abandon();
    bool Finish();
    // The last Prepare failed because the new price table could not be
    // made.
    bool IsTableFailure() const { return m_bTableFailed; }
    // The whole change in a transaction of its own (or the caller's).
    Result Save(const CVkPOwnCategoryChange& change);

    // A new category: its row and prices (Added_By the calling product's
    // code), as Save.
    Result Add(const CVkPOwnCategorySettings& settings, const CVkPContractPrices& prices,
               const CString& strAddedBy);
    // A stored category as loaded read it: its block code, limit and Full,
    // and the prices of the contract rows that differ from loaded's
    // (updated or added), as Save. Done leaves loaded as written.
    Result Update(CVkPOwnCategoryLoaded& loaded, const CVkPOwnCategorySettings& settings,
                  const CVkPContractPrices& prices, const CString& strAddedBy);
    // The number of members of the category, -1 on a database error.
    long CountMembers(const CString& strName);
    // Gives the category up, as Save: its members get the category and
    // sub-category given (refused when another user deleted that category
    // meanwhile), its sub-categories and its row are deleted, then
    // its price table is dropped; a table that cannot be dropped is
    // reported (Failed) and stays, named by no row.
    Result GiveUp(const CString& strName, const CString& strToCategory, const CString& strToSubCategory);

    CString GetLastError() const { return m_strLastError; }

    static constexpr const char* kNotReadText =
        "The organization's category was not read. Close the member and open it again.";

private:
    // False, with the reason, without a member database.
    bool HasDatabase();
    bool WritePrices(const CString& strTableName, const CVkPContractPrices& prices);
    // The prices that differ from those read, each written only while it
    // is stored as read (VkPSetPriceAsRead).
    bool WriteChangedPrices(const CString& strTableName, const CVkPContractPrices& prices,
                            const CVkPContractPrices& read);
    // DROP TABLE; false with "DROP TABLE Return Code = ..." appended to
    // strMessage when the database refuses it.
    bool DropTable(const CString& strTableName, CString& strMessage);
    Result PrepareAdd(const CVkPOwnCategoryChange& change);
    Result WriteAdd(const CVkPOwnCategoryChange& change);
    Result WriteUpdate(const CVkPOwnCategoryChange& change);
    Result WriteGiveUp(const CVkPOwnCategoryChange& change);
    Result SaveSettings(CVkPOwnCategoryChange::Kind kind, const CVkPOwnCategorySettings& settings,
                        const CVkPContractPrices& prices, const CString& strAddedBy,
                        CVkPOwnCategoryLoaded* pLoaded);

    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    CString m_strLastError;
    // What Prepare found: the change makes a new category (an Update of a
    // row that is gone too); the table it made; the table Finish drops.
    bool m_bMakesNew = false;
    bool m_bTableFailed = false;
    CString m_strMadeTable;
    CString m_strDropTable;
};
