/*
 * Stores a category with its settings and the price table that belongs to it, and adds, updates or
 * gives it up as one change. Save runs Prepare, then Write inside a transaction, then Finish after
 * a commit or Abandon after a failure. A new price table is created in Prepare and an old one
 * dropped in Finish, both outside the transaction; m_strMadeTable and m_strDropTable carry their
 * names between the steps. LoadForPage records what was read, and an update compares the stored
 * data with that record to notice another user's change. Reasons for failure are left in
 * m_strLastError.
 */
#include "part/data/VkPOrganizationCategory.h"

#include <cctype>
#include <cstdlib>

#include "part/data/VkPCategoryPricing.h"
#include "part/data/VkPMemberCategories.h"
#include "part/data/VkPMemberContracts.h"
#include "part/data/VkPMemberPriceTable.h"
#include "part/data/VkPMemberPrices.h"
#include "part/data/VkPMemberSubCategories.h"
#include "part/data/VkPMembers.h"
#include "util/VkUFunctions.h"

namespace {

// The settings in the form a save stores them: a limit or block code
// without its check is stored empty.
CVkPOwnCategorySettings StoredForm(CVkPOwnCategorySettings settings) {
    // Works on its own copy, so the caller's settings keep the text typed beside an unchecked box.
    settings.strName = VkNameForm(settings.strName);
    if (!settings.bMemberLimit) settings.strMemberLimit.Empty();
    if (!settings.bBlockCode) settings.strBlockCode.Empty();
    return settings;
}

// The edited settings into the row's columns, as they are.
void SetSettings(CVkPMemberCategory& row, const CVkPOwnCategorySettings& settings) {
    // Name, table name, Full and AddedBy are not touched here, which lets WriteUpdate apply this
    // to a copy of the stored row without losing them.
    row.SetBlockCode(settings.bBlockCode);
    row.SetCode(settings.strBlockCode);
    row.SetMemberLimit(settings.bMemberLimit);
    row.SetMembers(settings.strMemberLimit);
}

}  // namespace

// m_strLastError is passed in to take the reason, so callers just return when this is false.
bool CVkPOrganizationCategory::HasDatabase() { return VkPMemberDatabaseOpen(m_pDatabase, m_strLastError); }

bool CVkPOrganizationCategory::LoadContracts(CVkPContractPrices& prices) {
    // Entry 0 is the "<All>" line and is there even when the database cannot be read. Contracts
    // follow from entry 1, which is why the price loops in this class start at 1: two contracts
    // give three entries.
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
    // The name is both input and output, so it is kept aside while the other settings go back to
    // their defaults.
    const CString name = settings.strName;
    settings = CVkPOwnCategorySettings();
    settings.strName = name;
    bFound = false;
    if (!HasDatabase()) return false;
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    const int n = categories.SelectByName(name);
    bFound = n > 0;
    if (n < 0) m_strLastError = categories.GetLastError();
    // No such category is a successful read with bFound false and default settings; just a
    // database error returns false.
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
    // A missing category or one without a price table has no prices to read. That is a success and
    // leaves the list as it was.
    if (n <= 0 || categories.GetAt(0)->GetTableName().IsEmpty()) return n >= 0;
    CVkPMemberPrices table(m_pDatabase, m_nDatabaseType, categories.GetAt(0)->GetTableName());
    for (size_t i = 1; i < prices.size(); ++i) {
        bool bFound = false;
        // The price goes straight into the list entry. bFound is not looked at, so a contract
        // without a stored price is no failure.
        if (!table.FindPrice(prices[i].strContract, "<All>", prices[i].strPrice, bFound)) {
            m_strLastError = table.GetLastError();
            return false;
        }
    }
    return true;
}

bool CVkPOrganizationCategory::LoadForPage(bool bOwnCategory, bool bStored, CVkPOwnCategorySettings& settings,
                                           CVkPContractPrices& prices, CVkPOwnCategoryLoaded* pLoaded) {
    if (pLoaded) *pLoaded = CVkPOwnCategoryLoaded();
    if (!HasDatabase()) return false;
    // One failed read does not stop the next, so the page gets whatever can be read. Each read
    // overwrites m_strLastError, so the texts are gathered here, one to a line.
    CString failures;
    const auto failed = [&] {
        if (!failures.IsEmpty()) failures += "\r\n";
        failures += m_strLastError;
    };
    if (!LoadContracts(prices)) failed();
    bool bFound = false;
    if (bOwnCategory && !settings.strName.IsEmpty() && !Read(settings, bFound)) failed();
    // Prices are read just for a stored category whose row was found; otherwise the contracts keep
    // empty prices.
    if (bFound && bStored && !ReadPrices(settings.strName, prices)) failed();
    m_strLastError = failures;
    // The record is filled after a complete read only. Otherwise bRead keeps its default from the
    // reset above, and Prepare refuses an update whose record has bRead false.
    if (pLoaded && bOwnCategory && bStored && failures.IsEmpty()) {
        pLoaded->bRead = true;
        pLoaded->bFound = bFound;
        pLoaded->settings = settings;
        pLoaded->prices = prices;
    }
    return failures.IsEmpty();
}

// Gives the record the next update is to be compared with, so the page can save again without
// reading anew. No change keeps the old record, and a category given up leaves a default one.
CVkPOwnCategoryLoaded CVkPOrganizationCategory::Saved(const CVkPOwnCategoryChange& change) {
    CVkPOwnCategoryLoaded saved;
    if (change.kind == CVkPOwnCategoryChange::Kind::None) return change.loaded;
    if (change.kind == CVkPOwnCategoryChange::Kind::GiveUp) return saved;
    saved.bRead = saved.bFound = true;
    // The write stored this form, so the record must hold it too. With the raw text of an
    // unchecked limit, the next update would take the user's own save for a change by someone
    // else.
    saved.settings = StoredForm(change.settings);
    saved.prices = change.prices;
    return saved;
}

// The first rule broken decides both the text and the field; an empty result means the settings
// are valid. A limit or code is tested only while its box is checked, since StoredForm empties it
// otherwise.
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
    // Set on success as well, to Field::None, so a caller that passes a pointer gets a defined
    // value either way.
    if (pField) *pField = field;
    return error;
}

// An empty text or one without leading digits gives 0, which Validate refuses and IsFull takes as
// no limit.
long CVkPOrganizationCategory::LimitOf(const CString& strMemberLimit) {
    return std::atol(strMemberLimit.GetString());
}

// With a limit of 20, 19 members are not full, and 20 or 21 are. An unchecked limit or one of 0 is
// not full however many members there are.
bool CVkPOrganizationCategory::IsFull(bool bMemberLimit, const CString& strMemberLimit, long lMembers) {
    const long limit = LimitOf(strMemberLimit);
    return bMemberLimit && limit > 0 && lMembers >= limit;
}

// Callers must test for -1 before using the count: IsFull would take it for a category with room.
long CVkPOrganizationCategory::CountMembers(const CString& strName) {
    if (!HasDatabase()) return -1;
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    const long n = members.CountInCategory(strName);
    if (n < 0) m_strLastError = members.GetLastError();
    return n;
}

// For a table just made, so there is no earlier price to compare with. Entry 0, the "<All>" line,
// is skipped.
bool CVkPOrganizationCategory::WritePrices(const CString& strTableName, const CVkPContractPrices& prices) {
    CVkPMemberPrices table(m_pDatabase, m_nDatabaseType, strTableName);
    for (size_t i = 1; i < prices.size(); ++i)
        if (!table.SetPrice(prices[i].strContract, "<All>", prices[i].strPrice)) {
            m_strLastError = table.GetLastError();
            return false;
        }
    return true;
}

bool CVkPOrganizationCategory::WriteChangedPrices(const CString& strTableName, const CVkPContractPrices& prices,
                                                  const CVkPContractPrices& read) {
    CVkPMemberPrices table(m_pDatabase, m_nDatabaseType, strTableName);
    for (size_t i = 1; i < prices.size(); ++i) {
        const CVkPContractPrice& price = prices[i];
        CString readPrice;
        // Contracts are matched by name and not by position, because the two lists need not hold
        // the same contracts. One that was not in the list read counts as having had an empty
        // price.
        for (size_t r = 1; r < read.size(); ++r)
            if (read[r].strContract == price.strContract) {
                readPrice = read[r].strPrice;
                break;
            }
        // A price the user did not edit is not written, so a price another user stored for it
        // meanwhile stays. Read as 50 and still 50 is skipped; read as 50 and now 60 goes on, with
        // both values handed over for the comparison.
        if (price.strPrice == readPrice) continue;
        switch (VkPSetPriceAsRead(table, price.strContract, "<All>", readPrice, price.strPrice)) {
        case VkPPriceSave::Written: break;
        case VkPPriceSave::Changed:
            // The contract is named because a list may hold many prices. The first conflict ends
            // the loop, and the caller's transaction takes back the prices written before it.
            m_strLastError.Format("The price of the contract %s: %s", price.strContract.GetString(),
                                  CVkPMemberPrices::kChangedByAnotherUserText);
            return false;
        case VkPPriceSave::Failed: m_strLastError = table.GetLastError(); return false;
        }
    }
    return true;
}

// Adds its text to strMessage after a blank line and keeps what is there. It uses m_pDatabase
// without a test, so callers check the pointer first, as Abandon and Finish do.
bool CVkPOrganizationCategory::DropTable(const CString& strTableName, CString& strMessage) {
    int nRetCode = 0;
    CString error;
    if (DropMemberPriceTable(*m_pDatabase, m_nDatabaseType, strTableName, nRetCode, error)) return true;
    if (!strMessage.IsEmpty()) strMessage += "\n\n";
    strMessage.AppendFormat("DROP TABLE Return Code = %d\n%s", nRetCode, error.GetString());
    return false;
}

CString CVkPOrganizationCategory::CheckNewName(const CString& strName) {
    // PrepareAdd derives the table name by the same two calls. They must stay alike, or the name
    // checked here would not be the one created.
    const CString tableName = CVkUFunctions::MakeDBWebSafe(VkNameForm(strName), false);
    if (IsMemberPriceTableName(tableName)) return CString();
    return CString::Sprintf("\"%s\" cannot name a price table. A category name may hold the letters A to Z and a "
                            "to z, the digits 0 to 9, blanks and these signs: _%s (at most 64 in all), and may not "
                            "be the name of a table of the member database.",
                            VkNameForm(strName).GetString(), CVkUFunctions::kDBWebUnsafeSigns);
}

CString CVkPOrganizationCategory::CheckPlanned(const CVkPOwnCategoryChange& change) {
    using Kind = CVkPOwnCategoryChange::Kind;
    // Nothing is stored under a name or with settings when there is no change or a give-up, so
    // there is nothing to refuse.
    if (change.kind != Kind::Add && change.kind != Kind::Update) return CString();
    CString refusal = Validate(change.settings);
    if (refusal.IsEmpty() && change.kind == Kind::Add) refusal = CheckNewName(change.settings.strName);
    // A database that cannot be opened is no refusal of the user's input; Prepare tests it again
    // and reports it as a failure. An update skips the lookup, because its name is expected to
    // exist.
    if (!refusal.IsEmpty() || change.kind != Kind::Add || !HasDatabase()) return refusal;
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    // A failed lookup gives -1 and passes here as well, for the same reason.
    return categories.SelectByName(VkNameForm(change.settings.strName)) > 0 ? CString("Category name already exist.")
                                                                             : CString();
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::Prepare(const CVkPOwnCategoryChange& change) {
    // Clears what an earlier change left in this object. A table name still standing here could
    // make Abandon or Finish drop a table that has nothing to do with this change.
    m_bMakesNew = false;
    m_bTableFailed = false;
    m_strMadeTable.Empty();
    m_strDropTable.Empty();
    m_strLastError.Empty();
    if (change.kind == CVkPOwnCategoryChange::Kind::None) return Result::Done;
    // A give-up stores no settings, so only its database conditions are checked.
    if (change.kind != CVkPOwnCategoryChange::Kind::GiveUp) {
        m_strLastError = Validate(change.settings);
        if (!m_strLastError.IsEmpty()) return Result::Refused;
    }
    if (!HasDatabase()) return Result::Failed;
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    const CString name = VkNameForm(change.settings.strName);
    const int n = categories.SelectByName(name);
    if (n < 0) {
        m_strLastError = categories.GetLastError();
        return Result::Failed;
    }
    switch (change.kind) {
    case CVkPOwnCategoryChange::Kind::Add:
        if (n > 0) {
            m_strLastError = "Category name already exist.";
            return Result::NameExists;
        }
        return PrepareAdd(change);
    case CVkPOwnCategoryChange::Kind::Update: {
        const CString tableName = n > 0 ? categories.GetAt(0)->GetTableName() : CString();
        // An empty table name is allowed: such a category has settings but no prices, and
        // WriteUpdate then skips the prices.
        if (!tableName.IsEmpty() && !IsMemberPriceTableName(tableName)) {
            m_strLastError.Format("The prices of the category cannot be saved: \"%s\" cannot name a price table.",
                                  tableName.GetString());
            return Result::Refused;
        }
        // Without the category as read there is nothing to compare with.
        if (!change.loaded.bRead) {
            m_strLastError = kNotReadText;
            return Result::Failed;
        }
        // A row missing already when the page read it is made anew; one
        // deleted since (or made since) the write refuses under lock.
        if (n == 0 && !change.loaded.bFound) return PrepareAdd(change);
        // m_bMakesNew is still false here, which sends Write to WriteUpdate. That includes a row
        // found in just one of the two reads, which is refused there.
        return Result::Done;
    }
    // Reached for a give-up. A category without a row passes too, with no table to drop, and Write
    // still moves its members.
    default: {
        const CString tableName = n > 0 ? categories.GetAt(0)->GetTableName() : CString();
        if (!tableName.IsEmpty() && !IsMemberPriceTableName(tableName)) {
            m_strLastError.Format("The category cannot be given up: its price table \"%s\" cannot be dropped here.",
                                  tableName.GetString());
            return Result::Refused;
        }
        // Only noted here. The drop waits for Finish, because the category must keep its prices if
        // the write fails.
        m_strDropTable = tableName;
        return Result::Done;
    }
    }
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::PrepareAdd(const CVkPOwnCategoryChange& change) {
    // Tells Write to insert a row even when the change is an update whose category was missing
    // when it was read.
    m_bMakesNew = true;
    m_strLastError = CheckNewName(change.settings.strName);
    if (!m_strLastError.IsEmpty()) {
        m_strLastError = "Category table could not be created.\n\n" + m_strLastError;
        return Result::Refused;
    }
    const CString tableName = CVkUFunctions::MakeDBWebSafe(VkNameForm(change.settings.strName), false);
    // Names that differ only in signs ("Chess.Club", "Chess Club") give one
    // price table: the second is refused before anything is written.
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    const int owners = categories.SelectByTableName(tableName);
    // Covers two cases: a positive count is a refusal the user can act on, and a negative one is a
    // failed read.
    if (owners != 0) {
        m_strLastError = owners > 0 ? CString("A category whose name differs only in signs already exists.")
                                    : categories.GetLastError();
        return owners > 0 ? Result::Refused : Result::Failed;
    }
    int nRetCode = 0;
    CString error;
    // Runs before the transaction begins, since some databases commit an open transaction when a
    // table is created. It also keeps a repeated write from creating the table twice.
    if (!VkPRunTableStatement(*m_pDatabase, MemberPriceTableCreateSQL(tableName, m_nDatabaseType), nRetCode, error)) {
        m_strLastError.Format("Category table could not be created.\n\nCREATE TABLE Return Code = %d\n%s", nRetCode,
                              error.GetString());
        m_bTableFailed = true;
        return Result::Failed;
    }
    // Set only once the table exists. If CREATE TABLE fails because a table of that name is there
    // already, Abandon finds no name and leaves that table alone.
    m_strMadeTable = tableName;
    return Result::Done;
}

// Needs Prepare to have returned Done for the same change, and a transaction opened by the caller.
// It may run again after a deadlock, so it leaves the results of Prepare as they are.
CVkPOrganizationCategory::Result CVkPOrganizationCategory::Write(const CVkPOwnCategoryChange& change) {
    if (change.kind == CVkPOwnCategoryChange::Kind::None) return Result::Done;
    if (!HasDatabase()) return Result::Failed;
    Result result = Result::Done;
    // Tested before the kind, because an update of a category that was missing when read is
    // written as an add.
    if (m_bMakesNew) result = WriteAdd(change);
    else if (change.kind == CVkPOwnCategoryChange::Kind::Update) result = WriteUpdate(change);
    else result = WriteGiveUp(change);
    // The methods called above leave the bare reason; the heading is put before it here, in one
    // place.
    if (result != Result::Done)
        m_strLastError = (change.kind == CVkPOwnCategoryChange::Kind::GiveUp ? "Category could not be given up.\n\n"
                                                                              : "Category could not be saved.\n\n") +
                         m_strLastError;
    return result;
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::WriteAdd(const CVkPOwnCategoryChange& change) {
    const CVkPOwnCategorySettings& settings = change.settings;
    const CString name = VkNameForm(settings.strName);
    // Members may carry the category's name before its row exists, so Full is worked out from the
    // real count: a limit of 10 with 12 such members is stored as full at once.
    const long members = CountMembers(name);
    if (members < 0) return Result::Failed;
    CVkPMemberCategory row;
    row.SetCategory(name);
    row.SetTableName(m_strMadeTable);
    SetSettings(row, StoredForm(settings));
    row.SetFull(IsFull(settings.bMemberLimit, settings.strMemberLimit, members));
    row.SetAddedBy(change.strAddedBy);
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    if (!categories.InsertCategory(row)) {
        m_strLastError = categories.GetLastError();
        return Result::Failed;
    }
    // Row and prices share the transaction. If a price fails, the row is undone with it and Save
    // then has Abandon drop the new table.
    return WritePrices(m_strMadeTable, change.prices) ? Result::Done : Result::Failed;
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::WriteUpdate(const CVkPOwnCategoryChange& change) {
    const CVkPOwnCategorySettings& settings = change.settings;
    // A row the page did not find is another user's, made since.
    if (!change.loaded.bFound) {
        m_strLastError = CVkPMemberCategories::kChangedByAnotherUserText;
        return Result::Failed;
    }
    // The stored row, under lock, must hold the settings the page read.
    CVkPMemberCategory loaded;
    loaded.SetCategory(VkNameForm(settings.strName));
    // These are the settings as read, not as edited: comparing the edited ones would refuse the
    // user's own changes.
    SetSettings(loaded, change.loaded.settings);
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    if (!categories.StoredSettingsAsLoaded(loaded)) {
        m_strLastError = categories.GetLastError();
        return Result::Failed;
    }
    // Starting from the stored row keeps the columns that are not edited here, such as the table
    // name.
    CVkPMemberCategory row = *categories.GetAt(0);
    const long members = CountMembers(row.GetCategory());
    if (members < 0) return Result::Failed;
    SetSettings(row, StoredForm(settings));
    // The count or the limit may have changed since Full was stored: raising a limit from 10 to 20
    // with 10 members makes the category open again.
    row.SetFull(IsFull(settings.bMemberLimit, settings.strMemberLimit, members));
    if (!categories.UpdateSettings(row)) {
        m_strLastError = categories.GetLastError();
        return Result::Failed;
    }
    // Without a price table the settings are the whole change. Otherwise a price conflict makes
    // the update fail, and the settings written above are undone with it.
    if (row.GetTableName().IsEmpty() ||
        WriteChangedPrices(row.GetTableName(), change.prices, change.loaded.prices))
        return Result::Done;
    return Result::Failed;
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::WriteGiveUp(const CVkPOwnCategoryChange& change) {
    const CString& name = change.settings.strName;
    CVkPMembers members(m_pDatabase, m_nDatabaseType);
    CVkPMemberSubCategories subs(m_pDatabase, m_nDatabaseType);
    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    // The members' new category and sub-category must stay there until
    // they are in them.
    if (!change.strToCategory.IsEmpty() && !categories.CategoryStored(change.strToCategory)) {
        m_strLastError = categories.GetLastError();
        return Result::Failed;
    }
    if (!change.strToSubCategory.IsEmpty() && !subs.SubCategoryStored(change.strToCategory, change.strToSubCategory)) {
        m_strLastError = subs.GetLastError();
        return Result::Failed;
    }
    // Members leave first, then the sub-categories go, then the category itself, so that nothing
    // still refers to a row when it is deleted.
    bool ok = members.MoveCategory(name, change.strToCategory, change.strToSubCategory);
    if (!ok) m_strLastError = members.GetLastError();
    // The single equals sign is meant: ok takes the result of the step, which runs only if the one
    // before it succeeded. The text is then copied from the object that failed.
    if (ok && !(ok = subs.DeleteByCategory(name))) m_strLastError = subs.GetLastError();
    if (ok && !(ok = categories.DeleteByName(name))) m_strLastError = categories.GetLastError();
    return ok ? Result::Done : Result::Failed;
}

bool CVkPOrganizationCategory::Abandon() {
    // The table was made for this change only: it goes with it.
    const CString table = m_strMadeTable;
    m_strMadeTable.Empty();
    m_strDropTable.Empty();
    if (table.IsEmpty() || !m_pDatabase) return true;
    // Overwrites the reason the change failed, so a caller that wants it must copy it first, as
    // Save does.
    m_strLastError.Empty();
    return DropTable(table, m_strLastError);
}

bool CVkPOrganizationCategory::Finish() {
    // The new table now belongs to a stored category. Forgetting its name keeps a later Abandon
    // from dropping it.
    m_strMadeTable.Empty();
    if (m_strDropTable.IsEmpty() || !m_pDatabase) return true;
    const CString table = m_strDropTable;
    m_strDropTable.Empty();
    // The row is gone before its table, so no row ever names a dropped
    // table; a table that cannot be dropped stays, named by no row.
    m_strLastError.Empty();
    return DropTable(table, m_strLastError);
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::Save(const CVkPOwnCategoryChange& change) {
    Result result = Prepare(change);
    // Abandon is not needed on this path: the table name is set in the last step before PrepareAdd
    // returns Done, so a Prepare that did not succeed has left no table behind.
    if (result != Result::Done) return result;
    // A deadlock the database broke runs the whole write again.
    CDBTransaction::Run(*m_pDatabase, [&](CDBTransaction& transaction) {
        if (!transaction.IsActive()) {
            m_strLastError = transaction.NotBegunText();
            result = Result::Failed;
            return false;
        }
        result = Write(change);
        // A commit is tried only after a complete write. If it fails, the change counts as failed,
        // so the new table is dropped below.
        if (result == Result::Done && !transaction.Commit()) {
            m_strLastError = "Could not commit the changes to the category.";
            result = Result::Failed;
        }
        return result == Result::Done;
    });
    if (result != Result::Done) {
        const CString reason = m_strLastError;
        // If dropping the new table fails as well, both texts are shown, with the reason for the
        // failed change first.
        m_strLastError = Abandon() ? reason : reason + "\n\n" + m_strLastError;
        return result;
    }
    // Failed at this point concerns the price table alone: the give-up is already committed, and
    // its table could not be dropped.
    return Finish() ? Result::Done : Result::Failed;
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::SaveSettings(CVkPOwnCategoryChange::Kind kind,
                                                                        const CVkPOwnCategorySettings& settings,
                                                                        const CVkPContractPrices& prices,
                                                                        const CString& strAddedBy,
                                                                        CVkPOwnCategoryLoaded* pLoaded) {
    CVkPOwnCategoryChange change;
    change.kind = kind;
    change.settings = settings;
    change.prices = prices;
    change.strAddedBy = strAddedBy;
    // An add passes no record, and neither Prepare nor WriteAdd looks at it for that kind.
    if (pLoaded) change.loaded = *pLoaded;
    const Result result = Save(change);
    // Renewed after a success only. A refused or failed save keeps the old record, so another try
    // is compared with what the page really read.
    if (pLoaded && result == Result::Done) *pLoaded = Saved(change);
    return result;
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::Add(const CVkPOwnCategorySettings& settings,
                                                               const CVkPContractPrices& prices,
                                                               const CString& strAddedBy) {
    return SaveSettings(CVkPOwnCategoryChange::Kind::Add, settings, prices, strAddedBy, nullptr);
}

// loaded is both input and output: it is what the stored row is compared with, and after a success
// it describes the new state. strAddedBy is used only when the missing category has to be made
// anew.
CVkPOrganizationCategory::Result CVkPOrganizationCategory::Update(CVkPOwnCategoryLoaded& loaded,
                                                                  const CVkPOwnCategorySettings& settings,
                                                                  const CVkPContractPrices& prices,
                                                                  const CString& strAddedBy) {
    return SaveSettings(CVkPOwnCategoryChange::Kind::Update, settings, prices, strAddedBy, &loaded);
}

CVkPOrganizationCategory::Result CVkPOrganizationCategory::GiveUp(const CString& strName,
                                                                  const CString& strToCategory,
                                                                  const CString& strToSubCategory) {
    // Only the names are filled in. The stored settings are not compared with a record, so a
    // change another user made to them does not stop the give-up.
    CVkPOwnCategoryChange change;
    change.kind = CVkPOwnCategoryChange::Kind::GiveUp;
    change.settings.strName = strName;
    change.strToCategory = strToCategory;
    change.strToSubCategory = strToSubCategory;
    return Save(change);
}
