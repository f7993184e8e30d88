/*
 * Stores categories in two levels, where a parent id below 1 marks a top category, and gives each
 * top category a table of its own, such as category_12. Add and Update change the row and the
 * table in separate steps and try to undo the first when the second fails; Delete removes the rows
 * in one transaction and the table after it. Look-ups by name, id or block code use the copy in
 * m_loaded once LoadCategories has succeeded, and query the database before that. Changes do not
 * refresh the copy, so LoadCategories has to run again after them.
 */
#include "data/Categories.h"

#include "util/ProductCodes.h"

namespace {
// Serves the look-ups in the loaded copy; in the queries, whether case counts is up to the
// database.
bool SameText(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }
}  // namespace

const CVkColumns<CCategory>& CCategory::Columns() {
    static const CVkColumns<CCategory> columns = {
        {"id", &CCategory::id},
        {"parent_id", &CCategory::parent_id},
        VkUniqueName("category_name", &CCategory::category_name),
        {"block_code", &CCategory::block_code},
        {"participant_limit", &CCategory::participant_limit},
        {"number_of_participants", &CCategory::number_of_participants},
        {"added_by", &CCategory::added_by},
    };
    return columns;
}

CString CCategory::Validate() const {
    CString errors;
    if (category_name.IsEmpty()) errors += "Must have a category name.\r\n";
    // The number is checked only while the limit is on; with it off, 0 passes.
    if (participant_limit && number_of_participants <= 0)
        errors += "Participant Limit must be greater than zero (0).\r\n";
    // Without the id > 0 test, a row whose id and parent are both -1 would be refused as its own
    // parent.
    if (id > 0 && id == parent_id) errors += "Can't be a sub-category of itself.\r\n";
    return errors;
}

// Names are unique per parent: the same name may stand under parent 5 and under parent 7, but not
// twice under 5. The lock is asked for before the look-up because the answer has to hold until the
// row is written.
CString CCategories::UniquenessErrors(const CCategory& row, bool bUpdate) {
    // A sub-category's name under its top category's row; the top
    // categories' names under a fixed row.
    if (row.GetParentID() >= 1) LockNamesWithin("categories", row.GetParentID());
    else LockNamesOfTable("categories");
    // A top category stored with parent 0 is compared with those of -1.
    CString filter = CString::Sprintf("|s|category_name|e| = %s AND |s|parent_id|e| %s", Quote(row.GetCategoryName()),
                                      row.GetParentID() < 1 ? CString("= -1") : CString::Sprintf("= %ld", row.GetParentID()));
    // The stored row may already carry this name, and without the exclusion an update would clash
    // with itself.
    if (bUpdate) filter.AppendFormat(" AND |s|id|e| <> %ld", row.GetID());
    return Exists(filter) ? "Category name must be unique.\r\n" : "";
}

bool CCategories::CreateCategoryTable(long lID) {
    const char* type = m_nDatabaseType == VK_DB_ACCESS ? "TEXT(50)" : "VARCHAR(50)";
    return Execute(CString::Sprintf("CREATE TABLE |s|category_%ld|e| (|s|place_holder|e| %s)", lID, type));
}

bool CCategories::DropCategoryTable(long lID) {
    // For the other kinds the plain statement is sent, which fails when the table is not there.
    const bool ifExists = m_nDatabaseType == VK_DB_MYSQL || m_nDatabaseType == VK_DB_SQLITE;
    return Execute(CString::Sprintf("DROP TABLE %s|s|category_%ld|e|", ifExists ? "IF EXISTS " : "", lID));
}

long CCategories::Add(CCategory* pRow) {
    const long lID = CVkTable::Add(pRow);
    // A failed add and a stored sub-category both end here; a sub-category gets no table.
    if (lID <= 0 || pRow->GetParentID() >= 1) return lID;
    if (!CreateCategoryTable(lID)) {
        // Without its table the category is not added: a retry must not
        // fail as "not unique".
        const CString error = m_strLastError;
        // The DELETE can set the last error itself, so the reason for the failed CREATE is saved
        // and put back.
        const bool fromDatabase = m_bLastErrorFromDatabase;
        Execute(CString::Sprintf("DELETE FROM |s|categories|e| WHERE |s|id|e| = %ld", lID));
        m_strLastError = error;
        m_bLastErrorFromDatabase = fromDatabase;
        return -1;
    }
    return lID;
}

// Gives an empty text for a code other than these three; NotOursError then uses its general
// sentence.
CString CCategories::NotAddedByText(const CString& strCallingProgram) {
    if (strCallingProgram != kQuorbellProductCode && strCallingProgram != "L" && strCallingProgram != "T")
        return CString();
    return "This category was not added by " + VkProductName(strCallingProgram);
}

namespace {
// The last-error text of a change refused because another product added the
// category.
CString NotOursError(const CString& strCallingProgram) {
    const CString text = CCategories::NotAddedByText(strCallingProgram);
    return text.IsEmpty() ? CString("This category was added by another product.") : text;
}
}  // namespace

// Returns false both for a failed query and for a missing row. Only pGone tells them apart, and it
// is set to true but not reset, so the caller must start it at false.
bool CCategories::LoadStored(long lID, CCategory& row, bool* pGone) {
    const int found = GetCategoryByID(lID, "", "");
    if (found < 0) return false;
    if (found == 0) {
        if (pGone) *pGone = true;
        m_strLastError = "No such category.";
        return false;
    }
    // Copied out because later queries on this object reuse its row list, as the sub-category
    // check in Update does.
    row = *GetAt(0);
    return true;
}

// The return value says whether the query worked; the answer itself is in bHas, which means
// nothing after a false return.
bool CCategories::HasMembers(long lID, bool bWithSubCategories, bool& bHas) {
    CString sql = CString::Sprintf("SELECT |s|id|e| FROM |s|participants|e| WHERE |s|category_id|e| = %ld", lID);
    if (bWithSubCategories)
        sql.AppendFormat(" OR |s|category_id|e| IN (SELECT |s|id|e| FROM |s|categories|e| WHERE |s|parent_id|e| = %ld)",
                         lID);
    bHas = false;
    return ForEachRecord(sql, [&](CDynamicRecordset&) { bHas = true; });
}

// The stored parent id and the new one decide the path. From sub to top, the table is created
// before the row is written; from top to sub, the row is written before the table is dropped. In
// that order a row does not say "top" while its table is still to be made. When the level stays
// the same, only the row is written.
bool CCategories::Update(CCategory* pRow, const std::function<bool(const char*)>& include) {
    // The checks of an update, then the write of the columns include accepts.
    const auto write = [&] {
        return WriteUnderNameLock([&] {
            // Cleared first, so that a text from CheckRow is not taken for a database error left
            // by an earlier call.
            m_bLastErrorFromDatabase = false;
            m_strLastError = CheckRow(*pRow, true);
            if (!m_strLastError.IsEmpty()) return false;
            return UpdateRow(*pRow, include);
        });
    };
    // The stored row before the change: whether it is a top category (with
    // a table), and whose it is.
    CCategory stored;
    bool wasTop = false;
    const bool isTop = pRow->GetParentID() < 1;
    if (pRow->GetID() > 0) {
        if (!LoadStored(pRow->GetID(), stored)) return false;
        // The row passed in must carry the stored added_by, so an update can't hand a category
        // over to another product.
        if (stored.GetAddedBy() != pRow->GetAddedBy()) {
            m_strLastError = NotOursError(pRow->GetAddedBy());
            return false;
        }
        wasTop = stored.GetParentID() < 1;
        // A top category that has sub-categories would bring them down to a third level, which the
        // rest of the code does not provide for.
        if (wasTop && !isTop) {
            const int subs = GetCategoriesByParentID(pRow->GetID(), "id", "");
            if (subs < 0) return false;
            if (subs > 0) {
                m_strLastError = "A category with sub-categories can't be a sub-category.\r\n";
                return false;
            }
        }
        // A row named as its own parent is let past here; Validate has a message of its own for
        // that case.
        if (!isTop && pRow->GetParentID() != pRow->GetID()) {
            CCategory parent;
            if (!LoadStored(pRow->GetParentID(), parent) || parent.GetParentID() >= 1) {
                m_strLastError = "The parent of a sub-category must be a top category.\r\n";
                return false;
            }
        }
    }
    if (!wasTop && isTop && pRow->GetID() > 0) {
        if (!CreateCategoryTable(pRow->GetID())) return false;
        if (!write()) {
            const CString error = m_strLastError;
            const bool fromDatabase = m_bLastErrorFromDatabase;
            // Takes back the table made just above, since the row is still stored as a
            // sub-category; the error of the failed write is kept for the caller.
            DropCategoryTable(pRow->GetID());
            m_strLastError = error;
            m_bLastErrorFromDatabase = fromDatabase;
            return false;
        }
        return true;
    }
    if (!write()) return false;
    if (wasTop && !isTop && !DropCategoryTable(pRow->GetID())) {
        // The category keeps its table, so it stays a top category.
        const CString error = m_strLastError;
        const bool fromDatabase = m_bLastErrorFromDatabase;
        UpdateRow(stored, include);
        m_strLastError = error;
        m_bLastErrorFromDatabase = fromDatabase;
        return false;
    }
    return true;
}

// Checks ownership and the members' new category first, then moves the members and deletes the
// rows in one transaction. Whether the category is a top one is taken from its stored row, not
// from the caller.
bool CCategories::Delete(long lID, long lNewCategoryID, bool /*bIsSubCategory*/, const CString& strAddedBy,
                         const CString* pShownName) {
    // Clears the marks of an earlier call, so that only the stale helper below can set one for
    // this deletion.
    SetLastErrorRowStale(false, false);
    if (lID < 1) {
        m_strLastError = "No category to delete.";
        return false;
    }
    // Gone (the row read under lock), or named otherwise than asked about.
    auto stale = [&](bool bGone) {
        SetLastErrorRowStale(bGone, !bGone);
        m_strLastError = bGone ? RowGoneText() : CString(kChangedByAnotherUserText);
        return false;
    };
    CCategory stored;
    bool gone = false;
    // A missing row counts as stale only when the caller passed the name it had shown; otherwise
    // the text from LoadStored stands.
    if (!LoadStored(lID, stored, &gone)) return gone && pShownName ? stale(true) : false;
    if (stored.GetAddedBy() != strAddedBy) {
        m_strLastError = NotOursError(strAddedBy);
        return false;
    }
    const bool isSub = stored.GetParentID() >= 1;
    // The members' new category must outlive the deletion.
    bool targetStays = false;
    if (lNewCategoryID > 0 && lNewCategoryID != lID) {
        CCategory target;
        // A target below the deleted category would go with it: when top category 4 is deleted,
        // category 9 with parent 4 is no place for the members. A sub-category has none below it,
        // so any other stored category will do.
        if (LoadStored(lNewCategoryID, target)) targetStays = isSub || target.GetParentID() != lID;
    }
    if (!targetStays) {
        // Without a lasting target the deletion goes on only if there are no members to move; for
        // a top category those of its sub-categories count too.
        bool hasMembers = false;
        if (!HasMembers(lID, !isSub, hasMembers)) return false;
        if (hasMembers) {
            m_strLastError = "Select a category that stays for the members of the deleted one.";
            return false;
        }
    }
    const bool ok = RunAtomically([&] {
        // The category and its sub-categories under lock before their members
        // move (LockRows): a member another user stores in one meanwhile is
        // moved too, or waits and finds the category gone.
        if (!LockRows(CString::Sprintf("SELECT |s|id|e| FROM |s|categories|e| WHERE |s|id|e| = %ld OR |s|parent_id|e| = %ld",
                                       lID, lID)))
            return false;
        if (pShownName) {
            // The name is read again after the lock, because the row loaded at the start may have
            // been changed since.
            const int n = SelectByIDForUpdate(lID, "id, category_name");
            if (n < 0) return false;
            if (n == 0) return stale(true);
            CString name = GetAt(0)->GetCategoryName(), shown = *pShownName;
            // Blanks at the ends do not count as a change: "Open " and "Open" are the same name.
            if (name.Trim() != shown.Trim()) return stale(false);
        }
        if (!Execute(CString::Sprintf("UPDATE |s|participants|e| SET |s|category_id|e| = %ld WHERE |s|category_id|e| = %ld",
                                      lNewCategoryID, lID)))
            return false;
        // The members move before the sub-categories are deleted, as the inner SELECT finds them
        // through those rows.
        if (!isSub) {
            // The members of its sub-categories move as well: they would
            // otherwise keep the id of a category that is gone.
            if (!Execute(CString::Sprintf("UPDATE |s|participants|e| SET |s|category_id|e| = %ld WHERE |s|category_id|e| IN "
                                          "(SELECT |s|id|e| FROM |s|categories|e| WHERE |s|parent_id|e| = %ld)",
                                          lNewCategoryID, lID)) ||
                !Execute(CString::Sprintf("DELETE FROM |s|categories|e| WHERE |s|parent_id|e| = %ld", lID)))
                return false;
        }
        return Execute(CString::Sprintf("DELETE FROM |s|categories|e| WHERE |s|id|e| = %ld", lID));
    });
    if (!ok) return false;
    // After the rows' transaction: some kinds commit at DDL.
    return isSub || DropCategoryTable(lID);
}

int CCategories::GetCategoriesByParentID(long lParentID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|parent_id|e| = %ld", lParentID),
                  strOrder.IsEmpty() ? CString("|s|category_name|e|") : strOrder);
}

// -1 comes back for a missing row and a failed query as well as for a stored -1, so it does not
// prove that the category is a top one.
long CCategories::GetParentID(long lID) {
    if (GetCategoryByID(lID, "parent_id", "") <= 0) return -1;
    return GetAt(0)->GetParentID();
}

bool CCategories::LoadCategories() {
    m_loaded.clear();
    // Cleared before the query, so that after a failed load the look-ups go to the database
    // instead of an empty copy.
    m_bLoaded = false;
    // Read in id order: when several rows match, FindLoaded returns the one with the lowest id.
    if (Select("", "", "|s|id|e|") < 0) return false;
    // The rows are copied by value because RemoveAll empties the object's own list next.
    for (const CCategory* pRow : m_arrRows) m_loaded.push_back(*pRow);
    RemoveAll();
    m_bLoaded = true;
    return true;
}

// The pointer leads into m_loaded and holds only until the next LoadCategories.
const CCategory* CCategories::FindLoaded(const std::function<bool(const CCategory&)>& match) const {
    for (const CCategory& c : m_loaded)
        if (match(c)) return &c;
    return nullptr;
}

CString CCategories::GetCategoryName(long lID) {
    if (m_bLoaded) {
        const CCategory* c = FindLoaded([&](const CCategory& r) { return r.GetID() == lID; });
        return c ? c->GetCategoryName() : CString();
    }
    if (GetCategoryByID(lID, "category_name", "") <= 0) return CString();
    return GetAt(0)->GetCategoryName();
}

long CCategories::GetCategoryID(CString strCategory, CString strSubCategory) {
    long lParentID = -1;
    CString strName = strCategory;
    if (!strSubCategory.IsEmpty()) {
        // The inner call has no sub-category, so it goes no deeper. For "Open" and "Novice" it
        // finds "Open" under parent -1, say with id 12, and "Novice" is then looked for under 12.
        lParentID = GetCategoryID(strCategory, "");
        strName = strSubCategory;
    }
    if (m_bLoaded) {
        const CCategory* c = FindLoaded(
            [&](const CCategory& r) { return r.GetParentID() == lParentID && SameText(r.GetCategoryName(), strName); });
        return c ? c->GetID() : -1;
    }
    if (Select("id", CString::Sprintf("|s|category_name|e| = %s AND |s|parent_id|e| = %ld", Quote(strName), lParentID),
               "") <= 0)
        return -1;
    return GetAt(0)->GetID();
}

long CCategories::GetCategoryIDByBlockCode(CString strBlockCode) {
    if (m_bLoaded) {
        const CCategory* c = FindLoaded([&](const CCategory& r) { return SameText(r.GetBlockCode(), strBlockCode); });
        return c ? c->GetID() : -1;
    }
    // A failed query gives -1 just as an unknown code does.
    if (Select("id", "|s|block_code|e| = " + Quote(strBlockCode), "") <= 0) return -1;
    return GetAt(0)->GetID();
}
