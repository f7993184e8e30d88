/*
 * Reads the categories into grid rows, saves one category from the pane's entries, and deletes one
 * while moving its members. Load keeps a copy of the stored rows in m_loaded, and an edit is
 * compared with its copy inside a transaction, so Load has to come before an edit. A successful
 * edit replaces the copy, which lets the same category be edited again without another Load.
 * Failures come back as false or -1, with the text in m_strLastError and flags that tell a stale
 * row from other errors.
 */
#include "part/data/CategoryEditor.h"

#include <cstdlib>
#include <cstring>

#include "data/Categories.h"
#include "dbcore/VkColumnCopy.h"

bool CCategoryEditor::Load(std::vector<CCategoryGridRow>& rows, std::vector<CPickOneEntry>& parents) {
    rows.clear();
    parents.clear();
    // Emptied before the first query, so that after a failed Load no copy from an earlier one can
    // pass for the current row.
    m_loaded.clear();
    CCategories tops(m_pDatabase);
    const int n = tops.Select("", "|s|parent_id|e| = -1", "|s|category_name|e|");
    if (n < 0) {
        m_strLastError = tops.GetLastError();
        return false;
    }
    // Uses the connection of tops, which need not be m_pDatabase when that is null. It is a second
    // object because top still refers to a row of tops while the sub-categories are read.
    CCategories subs(tops.GetDatabase());
    for (int i = 0; i < n; ++i) {
        const CCategory& top = *tops.GetAt(i);
        m_loaded[top.GetID()] = top;
        parents.push_back({top.GetID(), top.GetCategoryName()});
        CCategoryGridRow row;
        row.id = top.GetID();
        row.parentID = -1;
        row.category = top.GetCategoryName();
        row.addedBy = top.GetAddedBy();
        row.blockCode = !top.GetBlockCode().IsEmpty();
        row.blockCodeText = top.GetBlockCode();
        row.memberLimit = top.GetParticipantLimit();
        row.members = CString::Sprintf("%ld", top.GetNumberOfParticipants());
        row.categoryGrey = !IsOurs(row);
        rows.push_back(row);
        const int m = subs.GetCategoriesByParentID(top.GetID(), "", "|s|category_name|e|");
        if (m < 0) {
            m_strLastError = subs.GetLastError();
            return false;
        }
        for (int j = 0; j < m; ++j) {
            const CCategory& sub = *subs.GetAt(j);
            m_loaded[sub.GetID()] = sub;
            CCategoryGridRow subRow;
            subRow.id = sub.GetID();
            subRow.parentID = top.GetID();
            subRow.category = top.GetCategoryName();
            subRow.subCategory = sub.GetCategoryName();
            subRow.addedBy = sub.GetAddedBy();
            subRow.blockCode = !sub.GetBlockCode().IsEmpty();
            subRow.blockCodeText = sub.GetBlockCode();
            subRow.categoryGrey = subRow.subCategoryGrey = !IsOurs(subRow);
            rows.push_back(subRow);
        }
    }
    return true;
}

long CCategoryEditor::Save(const CCategoryEntries& entries, const std::function<bool(const char*)>& changed) {
    CCategory row;
    if (entries.editMode == 1) row.SetID(entries.id);
    row.SetCategoryName(entries.name);
    row.SetBlockCode(entries.blockCode ? entries.blockCodeText : CString());
    row.SetAddedBy(m_strCallingProgram);
    row.SetParticipantLimit(entries.memberLimit);
    // atol takes the leading digits and gives 0 for text that does not start with a number.
    row.SetNumberOfParticipants(entries.memberLimit ? std::atol(entries.memberLimitText.GetString()) : 0);
    // -1 is the parent of a top category, the same value Load selects the top rows by.
    row.SetParentID(entries.subCategory && entries.parentID > 0 ? entries.parentID : -1);
    CCategories categories(m_pDatabase);
    m_bLastErrorFromDatabase = m_bLastErrorStale = false;
    if (entries.editMode == 1) {
        const auto loaded = m_loaded.find(entries.id);
        if (loaded == m_loaded.end()) {
            // Without a copy there is nothing to compare the stored row with, so the edit is
            // answered like a stale one and the caller knows to load again.
            m_strLastError = CCategories::kChangedByAnotherUserText;
            m_bLastErrorFromDatabase = m_bLastErrorStale = true;
            return -1;
        }
        // A deadlock the database broke runs the whole save again, from the
        // stored row read anew.
        CCategory written;
        // Put back at the start of each attempt, so that the error text of an attempt that is run
        // again does not outlive it.
        const CString errorBefore = m_strLastError;
        const bool saved = CDBTransaction::Run(*categories.GetDatabase(), [&](CDBTransaction& transaction) {
            m_strLastError = errorBefore;
            m_bLastErrorFromDatabase = false;
            // Refused when the transaction could not begin on a connection that supports them. A
            // connection that cannot transact at all goes on without one.
            if (!transaction.IsActive() && categories.GetDatabase()->CanTransact()) {
                m_strLastError = transaction.NotBegunText();
                m_bLastErrorFromDatabase = true;
                return false;
            }
            if (!categories.StoredRowUnchanged(entries.id, loaded->second, &EditedColumn)) {
                m_strLastError = categories.GetLastError();
                m_bLastErrorFromDatabase = categories.IsLastErrorFromDatabase();
                m_bLastErrorStale = categories.IsLastErrorRowStale();
                return false;
            }
            // The stored row under lock with the pane's columns the user
            // changed: the others, and what the pane does not edit, stay as
            // stored, in the form they were stored in.
            const auto writes = [&](const char* column) {
                return EditedColumn(column) && (!changed || changed(column));
            };
            // The stored row just read for the comparison. If changed accepts block_code alone,
            // that column comes from the entries, and the name, limit and parent keep their stored
            // values.
            written = *categories.GetAt(0);
            written.SetAddedBy(row.GetAddedBy());
            VkCopyColumns<CCategory>(written, row, writes);
            if (VkAnyColumn<CCategory>(writes) && !categories.Update(&written, writes)) {
                m_strLastError = categories.GetLastError();
                m_bLastErrorFromDatabase = categories.IsLastErrorFromDatabase();
                return false;
            }
            if (!transaction.Commit()) {
                m_strLastError = "Could not commit the changes to the category.";
                m_bLastErrorFromDatabase = true;
                return false;
            }
            return true;
        });
        if (!saved) return -1;
        // Done after the commit, so a failed save leaves the old copy to compare with.
        loaded->second = written;
        return written.GetID();
    }
    // The new category is not put into m_loaded: editing it takes a Load first.
    const long lID = categories.Add(&row);
    if (lID < 1) {
        m_strLastError = categories.GetLastError();
        m_bLastErrorFromDatabase = categories.IsLastErrorFromDatabase();
    }
    return lID < 1 ? -1 : lID;
}

bool CCategoryEditor::EditedColumn(const char* pszColumn) {
    // The list decides both what an edit may write and what it compares, so a column added here
    // also makes another user's change to it refuse the save.
    for (const char* column :
         {"category_name", "block_code", "participant_limit", "number_of_participants", "parent_id"})
        if (std::strcmp(column, pszColumn) == 0) return true;
    return false;
}

CString CCategoryEditor::DeleteQuestion(const CCategoryGridRow& row) {
    if (row.IsSubCategory())
        return CString::Sprintf("Are you sure you want to delete Sub Category: %s :: %s", row.category, row.subCategory);
    return CString::Sprintf("Are you sure you want to delete Category: %s", row.category);
}

bool CCategoryEditor::Delete(const CCategoryGridRow& row, long lReceivingID) {
    m_bLastErrorStale = m_bLastErrorRenamed = false;
    CCategories categories(m_pDatabase);
    // The name as the grid showed it, which the delete compares with the stored one to notice a
    // rename.
    const CString shown = row.IsSubCategory() ? row.subCategory : row.category;
    if (!categories.Delete(row.id, lReceivingID, row.IsSubCategory(), m_strCallingProgram, &shown)) {
        m_strLastError = categories.GetLastError();
        m_bLastErrorStale = categories.IsLastErrorRowStale();
        // A stale row is either gone or renamed, so stale and not gone means renamed.
        m_bLastErrorRenamed = m_bLastErrorStale && !categories.IsLastErrorRowGone();
        return false;
    }
    return true;
}
