// What the categories pane does to the categories, without a window: the
// rows of its grid and its parent list, the save of the entries, and the
// deletion with the move of the members. Rows that another product added
// are shown but not changed.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/CString.h"
#include "data/Categories.h"
#include "platform/Odbc.h"
#include "part/data/PickOneChoices.h"

// One row of the pane's grid: a top category, or a sub-category under it.
struct CCategoryGridRow {
    long id = 0;
    long parentID = -1;
    // The top category's name (the parent's for a sub-category).
    CString category;
    // The sub-category's name; empty for a top category.
    CString subCategory;
    CString addedBy;
    bool blockCode = false;
    CString blockCodeText;
    bool memberLimit = false;
    // The member limit as the grid shows it; empty for a sub-category.
    CString members;
    // The cells shaded grey: not editable here.
    bool categoryGrey = false;
    bool subCategoryGrey = true;

    bool IsSubCategory() const { return !subCategory.IsEmpty(); }
};

// The pane's entry controls.
struct CCategoryEntries {
    // 0 adding, 1 editing.
    int editMode = 0;
    long id = 0;
    CString name;
    bool subCategory = false;
    // The chosen parent's id; -1 when none is chosen.
    long parentID = -1;
    bool blockCode = false;
    CString blockCodeText;
    bool memberLimit = false;
    CString memberLimitText;
};

class CCategoryEditor {
public:
    // pDatabase may be null: each operation then works on a connection of
    // its own.
    explicit CCategoryEditor(const CString& strCallingProgram, CDatabase* pDatabase = nullptr)
        : m_strCallingProgram(strCallingProgram), m_pDatabase(pDatabase) {}

    const CString& GetCallingProgram() const { return m_strCallingProgram; }

    // The grid's rows (each top category by name, its sub-categories by
    // name below it) and the parent list (the top categories). False with
    // the last error on a database error.
    bool Load(std::vector<CCategoryGridRow>& rows, std::vector<CPickOneEntry>& parents);

    // Whether this product may edit or delete the row.
    bool IsOurs(const CCategoryGridRow& row) const { return row.addedBy == m_strCallingProgram; }

    // Adds (edit mode 0) or updates (1) the category of the entries; the id
    // of the saved category, or -1 with the last error (the validation
    // texts of a category, or the database's). An update writes the
    // columns the pane edits, after reading the stored row under lock and
    // comparing them with the row as this editor's Load read it (or as its
    // last save wrote it): another user's change since is refused with
    // kChangedByAnotherUserText, and so is a category this editor has not
    // read. Of those columns it writes only the ones changed accepts (the
    // user's changes; every one when it is empty), and nothing when it
    // accepts none: the others stay as stored. A transaction the database ends to break a deadlock runs again
    // from its start.
    long Save(const CCategoryEntries& entries, const std::function<bool(const char*)>& changed = {});
    // The columns the pane writes.
    static bool EditedColumn(const char* pszColumn);

    // The question before a deletion.
    static CString DeleteQuestion(const CCategoryGridRow& row);

    // Deletes the row's category and gives its members (and those of its
    // sub-categories) the category lReceivingID. False with the last error
    // when it is refused (another product's row, a receiving category that
    // goes with it, a category another user deleted or renamed since Load:
    // IsLastErrorStale, and IsLastErrorRenamed for a rename) or fails;
    // nothing is changed then. The category is read again under lock in the
    // delete's transaction: it goes only while it has the row's name.
    bool Delete(const CCategoryGridRow& row, long lReceivingID);

    CString GetLastError() const { return m_strLastError; }
    // The last failed Save was the database's, not a refusal of the entries.
    bool IsLastErrorFromDatabase() const { return m_bLastErrorFromDatabase; }
    // The last failed Save found the category changed or deleted by another
    // user since Load: the rows are to be read again.
    bool IsLastErrorStale() const { return m_bLastErrorStale; }
    // The last failed Delete found the category renamed by another user.
    bool IsLastErrorRenamed() const { return m_bLastErrorRenamed; }

private:
    CString m_strCallingProgram;
    CDatabase* m_pDatabase;
    CString m_strLastError;
    // The categories as Load read them, or as the last save wrote them.
    std::map<long, CCategory> m_loaded;
    bool m_bLastErrorFromDatabase = false;
    bool m_bLastErrorStale = false;
    bool m_bLastErrorRenamed = false;
};
