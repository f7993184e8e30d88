/*
 * Lists, adds and deletes member titles. Validate and UniquenessErrors supply the texts with which
 * the inherited Add refuses a title, and AddTitle wraps that Add for callers that hold only the
 * text.
 */
#include "part/data/VkPMemberTitles.h"

const CVkColumns<CVkPMemberTitle>& CVkPMemberTitle::Columns() {
    static const CVkColumns<CVkPMemberTitle> columns = {
        {"title_id", &CVkPMemberTitle::title_id},
        VkUniqueName("title", &CVkPMemberTitle::title),
    };
    return columns;
}

CString CVkPMemberTitle::Validate() const {
    return title.IsEmpty() ? CString("Enter a title to Add.\r\n") : CString();
}

long CVkPMemberTitles::AddTitle(const CString& strTitle, CString* pStored) {
    CVkPMemberTitle row;
    row.SetTitle(strTitle);
    const long id = Add(&row);
    if (id >= 0 && pStored) *pStored = row.GetTitle();
    return id;
}

int CVkPMemberTitles::SelectOrdered() { return Select("", "", "|s|title|e|"); }

bool CVkPMemberTitles::DeleteByID(long lTitleID) {
    return Execute(CString::Sprintf("DELETE FROM |s|Member Titles|e| WHERE |s|title_id|e| = %ld", lTitleID));
}

CString CVkPMemberTitles::UniquenessErrors(const CVkPMemberTitle& row, bool /*bUpdate*/) {
    // Validate already reports an empty title, so no second message is added.
    if (row.GetTitle().IsEmpty()) return CString();
    // The rows held are replaced: Add works on the caller's row.
    const int found = Select("title_id", TextIs("title", row.GetTitle()), "");
    // A failed read also gives an error text, so a title is not taken as free when the check could
    // not be made.
    if (found < 0) return GetLastError() + "\r\n";
    return found > 0 ? CString("A title with that name already exist.\r\n") : CString();
}
