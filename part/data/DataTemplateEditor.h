// What the template editor does without a window: it loads a data template
// and its field layout into a grid of 35 rows, keeps which cells may be
// edited as formats and All flags change, checks the template and saves
// the template row with its layout row in one transaction, refusing a save
// over another user's change to either since it read them.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/CString.h"
#include "part/data/DataTemplates.h"
#include "util/ProductCodes.h"

class CDataTemplateEditor {
public:
    // The grid's columns.
    enum EColumn { ColFieldName, ColStart, ColLength, ColFormat, ColDefault, ColAll, ColCount };

    // One grid row: a participant field of the layout.
    struct CFieldRow {
        CString strFieldName;  // the layout column in capitals ("MEMBER_ID")
        CString strStart, strLength, strFormat, strDefault;
        bool bAll = false;
        // A locked (grey) cell cannot be edited.
        std::array<bool, ColCount> locked{};
    };

    enum ESaveResult { Saved, Invalid, Failed };

    // The types the editor offers.
    static const char* const kMemberType;

    CDataTemplateEditor();

    // Reads the template (nMode 1) or starts a new one (nMode 0); false
    // with the reason in GetLastError when the template cannot be read
    // (kDeletedText when it is not stored). The rows read are what an edit
    // save compares the stored ones with.
    bool Load(int nMode, long lTemplateID);
    // "<All>" (0) and every category with its id, by name.
    bool LoadCategories(std::vector<std::pair<CString, long>>& categories);

    // The format choices of a field's Format cell (none for most fields).
    static CStringArray FormatList(int nField);

    // A Format cell changed: the rows that a combined name or city field
    // replaces are cleared, and greyed unless the format is "Seperate Fields".
    void OnFormatChanged(int nRow);
    // An All cell changed (its new value is already in the row).
    void OnAllChanged(int nRow);

    // The lines that refuse a save: the template row's first, then the
    // editor's; empty when the template may be saved.
    CString Validate() const;
    // The data_templates row the controls describe (created_by the calling
    // program, last_run left at the row's default).
    CDataTemplate BuildTemplateRow() const;
    // Validates, then stores the template and its layout row together: all
    // or nothing. An edit (nMode 1) first reads both rows under lock and
    // writes only while every column it writes (the template's last_run
    // aside, which it keeps) is stored as this editor loaded it or last
    // saved it; a layout row missing then and now is added. Saved:
    // lTemplateID is the template's id (the new one after an add), and the
    // rows as written are what the next save compares with. Invalid (the
    // form's lines, or a table's refusal of a value) or Failed (the
    // database failed; another user changed the template
    // (CDataTemplates::kChangedByAnotherUserText) or deleted it (kDeletedText); an edit of
    // a template this editor did not load (kNotReadText)): nothing stored,
    // lTemplateID unchanged, the lines or the reason in GetLastError.
    // An edit writes of the template row only the columns changed accepts
    // (every column when it is empty); the others, and who created it,
    // stay as stored. Of the layout row likewise: changed is asked about
    // record_length and each field's column.
    // A save refused as changed or deleted by another user sets
    // IsLastErrorStale (and IsLastErrorRowGone for a deleted template):
    // what the window shows is to be read again.
    ESaveResult Save(int nMode, long& lTemplateID, const std::function<bool(const char*)>& changed = {});

    static constexpr const char* kDeletedText = "The template was deleted by another user.";
    static constexpr const char* kNotReadText = "The template was not read. Close it and open it again.";

    CString GetLastError() const { return m_strLastError; }
    bool IsLastErrorStale() const { return m_bLastErrorStale; }
    bool IsLastErrorRowGone() const { return m_bLastErrorRowGone; }
    std::vector<CFieldRow>& Rows() { return m_rows; }
    const std::vector<CFieldRow>& Rows() const { return m_rows; }

    CString m_strCallingProgram = kQuorbellProductCode;
    CString m_strName;
    CString m_strType = kMemberType;  // empty: no type chosen
    long m_lRecordLength = 0;
    bool m_bExport = false;
    bool m_bCategoryCheck = false;
    long m_lCategoryID = -1;  // -1: none chosen, 0: every member
    bool m_bDelimited = false;
    CString m_strDelimiter = ",";
    // The stored layout row's id, -1 when there is none.
    long m_lLayoutID = -1;

private:
    // The rows of a template as loaded or last saved; no layout when the
    // template had no layout row.
    struct CLoaded {
        CDataTemplate templateRow;
        std::optional<CDataParticipantTemplate> layout;
    };

    void ClearDependent(int nRow, bool bLocked);
    static bool SplitsIntoFollowingRows(int nField);
    // The data_templates columns an edit writes and compares.
    static bool EditedTemplateColumn(const char* pszColumn);
    // The layout row the grid describes, for the template lTemplateID.
    CDataParticipantTemplate BuildLayoutRow(long lTemplateID) const;

    std::vector<CFieldRow> m_rows;
    std::optional<CLoaded> m_loaded;
    CString m_strLastError;
    bool m_bLastErrorStale = false;
    bool m_bLastErrorRowGone = false;
};
