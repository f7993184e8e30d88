// Name-and-value settings: qb_options holds this product's, options those
// shared with the sibling products (member-number formatting). Values are
// kept as text; each reader gives them their meaning and its own default
// when a name has no row.
//
// A name has at most one row: Add refuses a name that is already stored
// (and Update a rename onto one), so that readers never have to choose
// between two values; a unique index of the schema holds the rule when two
// writers race. Should a database made before that index hold several rows
// of a name, the finders return them oldest first.
#pragma once

#include <functional>

#include "dbcore/VkTable.h"

class CQBOption : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, option, Option, "")
    VK_COLUMN(CString, flag, Flag, "")
public:
    CString Validate() const;
    static const CVkColumns<CQBOption>& Columns();
};

class COption : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, option, Option, "")
    VK_COLUMN(CString, flag, Flag, "")
public:
    CString Validate() const;
    static const CVkColumns<COption>& Columns();
};

// What the two option tables share: the finder by name and the rule of one
// row per name.
template <class Row>
class CVkOptionTable : public CVkTable<Row> {
public:
    using CVkTable<Row>::CVkTable;

    // Stores the value under the name: changes the flag of the name's row
    // (its id kept), or adds a row when the name has none. False when the
    // write or the look-up fails (GetLastError).
    bool SetOption(const CString& strOption, const CString& strFlag) {
        const int found = SelectByOption(strOption, "");
        if (found < 0) return false;
        if (found == 0) {
            Row row;
            row.SetOption(strOption);
            row.SetFlag(strFlag);
            return this->Add(&row) >= 1;
        }
        Row row = *this->GetAt(0);
        row.SetFlag(strFlag);
        return this->Update(&row);
    }

    // A pane's store of a value the user changed: reads the name's row under
    // lock (run it inside the save's transaction) and hands asLoaded its flag,
    // or nullptr when the name has no row; when asLoaded says that is no
    // longer what the pane read, nothing is written and the error is
    // kChangedByAnotherUserText. Else SetOption.
    bool SetOptionUnchanged(const CString& strOption, const CString& strFlag,
                            const std::function<bool(const CString* pStored)>& asLoaded) {
        const int found = this->SelectForUpdate("", OptionFilter(strOption), "|s|id|e|");
        if (found < 0) return false;
        const CString stored = found > 0 ? this->GetAt(0)->GetFlag() : CString();
        if (!asLoaded(found > 0 ? &stored : nullptr)) {
            this->m_strLastError = this->kChangedByAnotherUserText;
            this->m_bLastErrorFromDatabase = true;
            return false;
        }
        return SetOption(strOption, strFlag);
    }

protected:
    CString OptionFilter(const CString& strOption) const { return "|s|option|e| = " + this->Quote(strOption); }
    int SelectByOption(const CString& strOption, const CString& strColumns) {
        return this->Select(strColumns, OptionFilter(strOption), "|s|id|e|");
    }
    // The value of the named option is "1" (false when it has no row or the
    // look-up fails).
    bool IsOptionOne(const CString& strOption) {
        return SelectByOption(strOption, "flag") > 0 && this->GetAt(0)->GetFlag() == "1";
    }
    const char* Noun() const override { return "options"; }
    // Not for an invalid id: an update of such a row is refused with that
    // line alone.
    CString UniquenessErrors(const Row& row, bool bUpdate) override {
        if (bUpdate && row.GetID() <= 0) return CString();
        CString filter = OptionFilter(row.GetOption());
        if (bUpdate) filter += CString::Sprintf(" AND |s|id|e| <> %ld", row.GetID());
        return this->Exists(filter) ? "Option names must be unique.\r\n" : "";
    }
};

class CQBOptions : public CVkOptionTable<CQBOption> {
public:
    explicit CQBOptions(CDatabase* pDatabase = nullptr) : CVkOptionTable(pDatabase) {}

    // Loads the rows of the named option.
    int GetQBOptionByOption(CString strOption, CString strColumns) { return SelectByOption(strOption, strColumns); }

protected:
    const char* TableName() const override { return "qb_options"; }
};

class COptions : public CVkOptionTable<COption> {
public:
    explicit COptions(CDatabase* pDatabase = nullptr) : CVkOptionTable(pDatabase) {}

    // Loads the rows of the named option (the name is a quoted literal).
    int GetOptionByOption(CString strOption, CString strColumns) { return SelectByOption(strOption, strColumns); }
    using CVkOptionTable::SelectByOption;
    // "Save mask as part of the member number." is ticked.
    bool IsSaveMask() { return IsOptionOne("Save_Mask"); }
    // "Show New Member dialog if member not found." is ticked.
    bool IsNewMemberCheck() { return IsOptionOne("New_Member_Check"); }

protected:
    const char* TableName() const override { return "options"; }
};
