/*
 * Holds the state of the form that edits a data template: the template's own values and one row of
 * cells per field of its layout. Load fills them from the template row and its layout row and
 * keeps both as read in m_loaded. The change handlers then clear and lock cells that a choice
 * makes meaningless. Save validates the form, compares the stored rows with m_loaded under lock,
 * and writes both tables in one transaction, so neither is stored without the other. After a
 * successful save m_loaded holds the rows as written, ready for the next edit.
 */
#include "part/data/DataTemplateEditor.h"

#include <cstdlib>
#include <cstring>

#include "data/Categories.h"
#include "dbcore/VkColumnCopy.h"
#include "dbcore/StringListUtil.h"

// This text is stored as the template's type and compared with it on load, so changing it would
// make templates already stored load with an empty type.
const char* const CDataTemplateEditor::kMemberType = "Member";

namespace {

// Compared character by character with the format of a row, which comes from the lists below or
// from a stored template. The spelling has to be the same in all of them: otherwise the choice
// would count as a combined format and lock the two rows after it.
const char* const kSeparateFields = "Seperate Fields";

// The formats one field offers. Tabs separate them because the formats themselves contain commas,
// spaces and slashes, as "City, St Zip" does.
struct CFormatList {
    VkLayoutField field;
    const char* items;  // separated by tabs
};

const char* const kDateFormats =
    "mm/dd/yyyy\tmm/dd/yy\tm/d/yyyy\tm/d/yy\tmmddyyyy\tmmddyy\tyyyymmdd\tyymmdd\tmm-dd-yyyy\tmm-dd-yy\tm-d-yy\tm-d-yyyy";
const char* const kFlagFormats = "Yes/No\ty/n\tY/N\t1/0\t2/1";

const CFormatList kFormatLists[] = {
    {VK_FIELD_LastName, "Seperate Fields\tLast, First M.\tLast, First M"},
    {VK_FIELD_DateOfBirth, kDateFormats},
    {VK_FIELD_StartDate, kDateFormats},
    {VK_FIELD_EndDate, kDateFormats},
    {VK_FIELD_Gender, "m/f\tM/F\tmale/female\tMale/Female\t0/1\t1/2"},
    {VK_FIELD_City, "Seperate Fields\tCity, St Zip"},
    {VK_FIELD_Category, "Category\tBlock Code"},
    {VK_FIELD_Quorbell, kFlagFormats},
    {VK_FIELD_Lindqor, kFlagFormats},
    {VK_FIELD_Comments, "Append\tOverwrite"},
};

// The leading whole number of a cell ("12abc" is 12, "" is 0).
long LeadingNumber(const CString& text) { return std::atol(text); }

// A cell of digits alone (blanks around them allowed), or an empty one (0).
bool WholeNumber(CString text, long& lValue) {
    // The text is a copy, so trimming does not touch the cell.
    text.Trim();
    lValue = 0;
    // Nine digits keep the value within a 32-bit long, and also the sum of a start and a length in
    // Validate: 999999999 + 999999999 - 1 is still below 2147483647. Leading zeros count as digits
    // here.
    if (text.GetLength() > 9) return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        // A sign is refused too, so a negative number cannot get through. lValue then holds the
        // digits read so far and is not to be used.
        if (text[i] < '0' || text[i] > '9') return false;
        lValue = lValue * 10 + (text[i] - '0');
    }
    return true;
}

// Copies the text before the exception is deleted, because the exception owns itself and must not
// be touched after Delete. The handlers that catch by pointer call this once.
CString TakeDbError(CDBException* e) {
    const CString text = VkDatabaseErrorText(e);
    e->Delete();
    return text;
}

}  // namespace

// Makes one row per field, and the index of a row is its field number: the other methods pass one
// for the other. The name column is locked from the start. Load also takes the rows of a fresh
// editor to reset its own.
CDataTemplateEditor::CDataTemplateEditor() : m_rows(VK_FIELD_COUNT) {
    for (int i = 0; i < VK_FIELD_COUNT; ++i) {
        CString name = CDataParticipantTemplate::FieldColumn(i);
        name.MakeUpper();
        m_rows[static_cast<size_t>(i)].strFieldName = name;
        m_rows[static_cast<size_t>(i)].locked[ColFieldName] = true;
    }
}

// True for the fields whose value may be stored combined with the two fields after them. Callers
// reach those as rows nRow + 1 and nRow + 2, so the order of the field numbers matters: a field
// inserted between them would be cleared and locked in their place.
bool CDataTemplateEditor::SplitsIntoFollowingRows(int nField) {
    return nField == VK_FIELD_LastName || nField == VK_FIELD_City;
}

// Gives an empty array for a field without an entry in the table, which means that it has no
// formats to choose from.
CStringArray CDataTemplateEditor::FormatList(int nField) {
    CStringArray items;
    for (const CFormatList& list : kFormatLists)
        if (list.field == nField) {
            CStringListUtil util;
            util.SplitString(list.items, "\t", items, FALSE);
        }
    return items;
}

// Any mode but 1 is a new template: nothing is read and the form stays as it is. For an edit,
// m_loaded is emptied first and set again when all reads have succeeded, so after a failed load
// Save refuses the edit instead of comparing with older rows.
bool CDataTemplateEditor::Load(int nMode, long lTemplateID) {
    m_lLayoutID = -1;
    m_loaded.reset();
    if (nMode != 1) return true;
    try {
        CDataTemplates templates;
        const int found = templates.SelectByID(lTemplateID, "", "");
        if (found < 0) {
            m_strLastError = templates.GetLastError();
            return false;
        }
        if (found == 0) {
            m_strLastError = kDeletedText;
            return false;
        }
        // Read again over an earlier load: nothing of it stays.
        m_rows = CDataTemplateEditor().m_rows;
        // Needed for a template without a layout row, which returns below before a record length
        // is read.
        m_lRecordLength = 0;
        // The rows as read: what the save compares the stored ones with.
        CLoaded loaded;
        loaded.templateRow = *templates.GetAt(0);
        const CDataTemplate& row = loaded.templateRow;
        m_strName = row.GetDataTemplateName();
        m_bExport = row.GetExport();
        // A type other than kMemberType is shown as empty, which also turns the category check off
        // below.
        m_strType = row.GetDataTemplateType() == kMemberType ? CString(kMemberType) : CString();
        m_bDelimited = row.GetDelimited();
        m_strDelimiter = row.GetDelimiter();
        m_bCategoryCheck = m_strType == kMemberType && row.GetCategoryCheck();
        // The stored category counts while the check is on; otherwise -1 stands for none, whatever
        // the column holds.
        m_lCategoryID = m_bCategoryCheck ? row.GetCategoryID() : -1;
        CDataParticipantTemplates layouts(templates.GetDatabase());
        const int layoutRows = layouts.SelectByDataTemplateID(lTemplateID, "", "id");
        if (layoutRows < 0) {
            m_strLastError = layouts.GetLastError();
            return false;
        }
        if (layoutRows == 0) {
            // loaded.layout stays empty here, which tells Save that there was no layout row to
            // compare with; it adds one.
            m_loaded = std::move(loaded);
            return true;
        }
        const CDataParticipantTemplate& layout = *layouts.GetAt(0);
        loaded.layout = layout;
        m_lLayoutID = layout.GetID();
        m_lRecordLength = layout.GetRecordLength();
        for (int i = 0; i < VK_FIELD_COUNT; ++i) {
            CFieldRow& field = m_rows[static_cast<size_t>(i)];
            const CVkFieldSpec& stored = layout.GetField(i);
            field.strStart = stored[VK_PART_START];
            field.strLength = stored[VK_PART_LENGTH];
            field.strFormat = stored[VK_PART_FORMAT];
            field.strDefault = stored[VK_PART_DEFAULT];
            field.bAll = stored[VK_PART_USE_DEFAULT] == "1";
            // A field filled from its default is not read from the file, so its position and
            // format are locked while the default stays open.
            field.locked[ColStart] = field.locked[ColLength] = field.locked[ColFormat] = field.bAll;
        }
        // Rows that a combined name or city replaces stay grey.
        for (int i = 0; i < VK_FIELD_COUNT; ++i) {
            // A second pass, because the first sets three locks of each row from its own bAll and
            // would open rows that an earlier row had greyed. An empty format counts as separate
            // fields here.
            const CString& format = m_rows[static_cast<size_t>(i)].strFormat;
            if (!SplitsIntoFollowingRows(i) || format.IsEmpty() || format == kSeparateFields) continue;
            for (int j = i + 1; j <= i + 2; ++j) m_rows[static_cast<size_t>(j)].locked.fill(true);
        }
        m_loaded = std::move(loaded);
        return true;
    } catch (CDBException* e) {
        m_strLastError = TakeDbError(e);
        return false;
    }
}

bool CDataTemplateEditor::LoadCategories(std::vector<std::pair<CString, long>>& categories) {
    categories.clear();
    // Comes first with id 0 and stays in the list even when the read below fails.
    categories.emplace_back("<All>", 0);
    try {
        CCategories table;
        const int n = table.Select("", "", "");
        if (n < 0) {
            m_strLastError = table.GetLastError();
            return false;
        }
        for (int i = 0; i < n; ++i)
            categories.emplace_back(table.GetAt(i)->GetCategoryName(), table.GetAt(i)->GetID());
        return true;
    } catch (CDBException* e) {
        m_strLastError = TakeDbError(e);
        return false;
    }
}

// Resets a row that follows a name or city row. The loop starts at ColStart, so the lock on the
// field name is left alone, and "0" as the start marks the field as not read.
void CDataTemplateEditor::ClearDependent(int nRow, bool bLocked) {
    CFieldRow& row = m_rows[static_cast<size_t>(nRow)];
    row.strStart = "0";
    row.strLength = "0";
    row.strFormat.Empty();
    row.strDefault.Empty();
    row.bAll = false;
    for (int column = ColStart; column < ColCount; ++column) row.locked[static_cast<size_t>(column)] = bLocked;
}

// Choosing a format clears the two rows after a name or city row in both directions. With "City,
// St Zip" they become 0 and locked, since the city row covers them; with separate fields they
// become 0 and open, to be filled in again. What they held before is not kept.
void CDataTemplateEditor::OnFormatChanged(int nRow) {
    if (!SplitsIntoFollowingRows(nRow)) return;
    const bool bCombined = m_rows[static_cast<size_t>(nRow)].strFormat != kSeparateFields;
    for (int j = nRow + 1; j <= nRow + 2; ++j) ClearDependent(j, bCombined);
}

// Follows a change of the row's use-default box. Clearing the box opens the cells but does not
// bring back the values that setting it removed.
void CDataTemplateEditor::OnAllChanged(int nRow) {
    CFieldRow& row = m_rows[static_cast<size_t>(nRow)];
    if (!row.bAll) {
        row.locked[ColStart] = row.locked[ColLength] = row.locked[ColFormat] = false;
        return;
    }
    // For an export the cells keep their values and locks, since the field still has a place in
    // the file.
    if (m_bExport) return;
    row.strStart = "0";
    row.strLength = "0";
    row.strFormat.Empty();
    row.locked[ColStart] = row.locked[ColLength] = row.locked[ColFormat] = true;
    if (!SplitsIntoFollowingRows(nRow)) return;
    // The row's combined format was emptied above, so it no longer covers the two rows after it
    // and they open again. A row that uses its own default keeps it.
    for (int j = nRow + 1; j <= nRow + 2; ++j)
        if (!m_rows[static_cast<size_t>(j)].bAll) ClearDependent(j, false);
}

// Sets neither the id nor the time of the last run; Save adds them, because they depend on whether
// the template is new.
CDataTemplate CDataTemplateEditor::BuildTemplateRow() const {
    CDataTemplate row;
    row.SetCategoryCheck(m_bCategoryCheck);
    row.SetCategoryID(m_lCategoryID);
    row.SetCreatedBy(m_strCallingProgram);
    row.SetDataTemplateType(m_strType);
    row.SetDataTemplateName(m_strName);
    row.SetExport(m_bExport);
    row.SetDelimited(m_bDelimited);
    row.SetDelimiter(m_strDelimiter);
    return row;
}

// Gathers the errors of the whole form instead of stopping at the first, and returns them as lines
// of text; empty means valid. It reads no table, so Save can call it before opening a connection.
CString CDataTemplateEditor::Validate() const {
    CString errors;
    const CFieldRow& first = m_rows.front();
    if (m_bDelimited) {
        if (m_strDelimiter.IsEmpty()) errors += "Delimiter can't be blank.\r\n";
        // Looks at the leading digits alone: "12abc" passes here and is reported once, by the
        // whole-number test below.
        if (LeadingNumber(first.strStart) < 1) errors += "ID_Number field incomplete. Enter Field Number.\r\n";
    } else {
        if (m_lRecordLength < 1) errors += "Record Length must be greater than zero.\r\n";
        if (LeadingNumber(first.strStart) < 1 || LeadingNumber(first.strLength) < 1)
            errors += "ID_Number field incomplete. Enter a Start Column and a Length.\r\n";
    }
    // The parts of a field are stored joined by "|": one inside a part
    // would cut the field where the import reads it.
    static const char* const kCellNames[] = {"Start Column", "Length", "Format", "Default Value"};
    for (const CFieldRow& row : m_rows) {
        const CString* parts[] = {&row.strStart, &row.strLength, &row.strFormat, &row.strDefault};
        for (size_t i = 0; i < 4; ++i)
            if (parts[i]->Find('|') >= 0)
                errors.AppendFormat("%s of %s can't contain \"|\".\r\n", kCellNames[i], row.strFieldName);
        // Start and length are whole numbers (empty: 0); a field read from
        // a fixed-width record (start 1 or more; 0 is not read) has a length
        // and lies within the record. A delimited template's start is a
        // field number, its length unused.
        long start = 0, length = 0;
        bool whole = true;
        // Just the first two parts are numbers; the conditional hands WholeNumber the variable
        // that belongs to the part.
        for (size_t i = 0; i < 2; ++i)
            if (!WholeNumber(*parts[i], i == 0 ? start : length)) {
                errors.AppendFormat("%s of %s must be a whole number, 0 or more.\r\n", kCellNames[i],
                                    row.strFieldName);
                whole = false;
            }
        // A value that is not a number was reported already, so no range error is added to it.
        if (!whole || m_bDelimited || start < 1) continue;
        // The last column read is start + length - 1: in a record of 80, start 71 with length 10
        // ends at 80 and fits, while length 11 ends at 81 and is refused. With a record length
        // below 1 this is skipped, as that error was given above.
        if (length < 1)
            errors.AppendFormat("Length of %s must be at least 1 for a field that is read.\r\n", row.strFieldName);
        else if (m_lRecordLength >= 1 && start + length - 1 > m_lRecordLength)
            errors.AppendFormat("%s ends past the record length (%ld).\r\n", row.strFieldName, m_lRecordLength);
    }
    return BuildTemplateRow().Validate() + errors;
}

bool CDataTemplateEditor::EditedTemplateColumn(const char* pszColumn) {
    // last_run is the import's stamp: a run meanwhile changes nothing the
    // editor shows.
    return std::strcmp(pszColumn, "last_run") != 0;
}

// A blank start and a start of "0" differ: blank stores the field as "0", "0" and two empty parts,
// dropping even its default, while "0" keeps the other cells. That is why the handlers above write
// "0" when they clear a row whose default is to stay.
CDataParticipantTemplate CDataTemplateEditor::BuildLayoutRow(long lTemplateID) const {
    CDataParticipantTemplate layout;
    layout.SetDataTemplateID(lTemplateID);
    layout.SetRecordLength(m_lRecordLength);
    for (int i = 0; i < VK_FIELD_COUNT; ++i) {
        const CFieldRow& field = m_rows[static_cast<size_t>(i)];
        const bool bInFile = !field.strStart.IsEmpty();
        layout.SetFieldPart(i, VK_PART_START, bInFile ? field.strStart : CString("0"));
        layout.SetFieldPart(i, VK_PART_LENGTH, bInFile ? field.strLength : CString("0"));
        layout.SetFieldPart(i, VK_PART_FORMAT, bInFile ? field.strFormat : CString());
        layout.SetFieldPart(i, VK_PART_DEFAULT, bInFile ? field.strDefault : CString());
    }
    return layout;
}

// Returns Invalid when the form's values are refused and Failed for the rest, with the text in
// m_strLastError. lTemplateID is read for an edit and set after a successful save, so a failure
// leaves the caller's id and m_loaded as they were.
CDataTemplateEditor::ESaveResult CDataTemplateEditor::Save(int nMode, long& lTemplateID,
                                                           const std::function<bool(const char*)>& changed) {
    m_bLastErrorStale = m_bLastErrorRowGone = false;
    m_strLastError = Validate();
    if (!m_strLastError.IsEmpty()) return Invalid;
    // An edit compares what is stored with what this editor read: without
    // that there is nothing to compare, and nothing is written.
    if (nMode == 1 && (!m_loaded || m_loaded->templateRow.GetID() != lTemplateID)) {
        m_strLastError = kNotReadText;
        return Failed;
    }

    try {
        CDataTemplates templates;
        // Shares the connection of templates, without which its writes would fall outside the
        // transaction.
        CDataParticipantTemplates layouts(templates.GetDatabase());
        // Stands if the transaction ends without any of the refusals below setting a result.
        ESaveResult result = Failed;
        CLoaded written;
        const bool ok = CDBTransaction::Run(*templates.GetDatabase(), [&](CDBTransaction& transaction) {
            const auto fail = [&](const CString& text, ESaveResult failure) {
                m_strLastError = text;
                result = failure;
                return false;
            };
            // A table's refusal of a value is the form's; the database's
            // failure is the database's.
            const auto refused = [&](const auto& table) {
                return fail(table.GetLastError(), table.IsLastErrorFromDatabase() ? Failed : Invalid);
            };
            if (!transaction.IsActive()) return fail(transaction.NotBegunText(), Failed);

            // Built from the form in each run, so that a repeated transaction does not start from
            // what the previous one had filled in.
            written.templateRow = BuildTemplateRow();
            CDataTemplate& row = written.templateRow;
            long lID = lTemplateID;
            long lStoredLayoutID = -1;
            if (nMode == 1) {
                // The template and its layout row under lock, as this editor
                // read them or last saved them: another user's save since is
                // refused, whatever it changed.
                if (!templates.StoredRowUnchanged(lID, m_loaded->templateRow, &EditedTemplateColumn)) {
                    m_bLastErrorStale = templates.IsLastErrorRowStale();
                    m_bLastErrorRowGone = templates.IsLastErrorRowGone();
                    return fail(templates.GetLastError(), Failed);
                }
                // A null pointer says that Load found no layout row.
                if (!layouts.StoredLayoutUnchanged(lID, m_loaded->layout ? &*m_loaded->layout : nullptr)) {
                    m_bLastErrorStale = layouts.IsLastErrorRowStale();
                    return fail(layouts.GetLastError(), Failed);
                }
                if (layouts.GetSize() > 0) lStoredLayoutID = layouts.GetAt(0)->GetID();
                // An edit keeps the time of the template's last import.
                row.SetID(lID);
                // Taken from the row just read under lock, not from m_loaded: the comparison lets
                // last_run differ, so an import may have moved it since Load.
                row.SetLastRun(templates.GetAt(0)->GetLastRun());
                if (changed) {
                    const CDataTemplate& stored = *templates.GetAt(0);
                    row.SetCreatedBy(stored.GetCreatedBy());
                    // Puts the stored values back into the columns the user did not change, so
                    // that row ends up equal to what the table will hold and can serve as the next
                    // save's comparison.
                    VkCopyColumns(row, stored, [&](const char* column) { return !changed(column); });
                }
                // Inside this block the name hides the CLoaded object outside. With changed given,
                // created_by is left out, so an edit does not replace the template's creator.
                const auto written = [&](const char* column) {
                    return !changed || (std::strcmp(column, "created_by") != 0 && changed(column));
                };
                // Nothing changed writes nothing: the stored row was read
                // and compared under lock above.
                const bool anyWritten = VkAnyColumn<CDataTemplate>(
                    [&](const char* column) { return std::strcmp(column, "last_run") != 0 && written(column); });
                if (anyWritten && !templates.UpdateKeepingLastRun(&row, written)) return refused(templates);
            } else {
                // A new template has not run yet.
                row.SetLastRun(COleDateTime::WithStatus(COleDateTime::null));
                lID = templates.Add(&row);
                if (lID < 0) return refused(templates);
                // The layout row refers to this id, and the caller receives it after the commit.
                row.SetID(lID);
            }

            // An edited template whose layout row is missing gets one.
            CDataParticipantTemplate layout = BuildLayoutRow(lID);
            if (lStoredLayoutID > 0) {
                layout.SetID(lStoredLayoutID);
                // A field (and the record length) whose cells still show
                // what they showed at load stays as stored, in its stored
                // form ("" is not rewritten as "0|0||").
                if (changed) {
                    // All parts of an unchanged field are copied from the stored row, not just the
                    // ones the form shows.
                    const CDataParticipantTemplate& stored = *layouts.GetAt(0);
                    if (!changed("record_length")) layout.SetRecordLength(stored.GetRecordLength());
                    for (int i = 0; i < VK_FIELD_COUNT; ++i)
                        if (!changed(CDataParticipantTemplate::FieldColumn(i)))
                            for (int part = 0; part < VK_PART_COUNT; ++part)
                                layout.SetFieldPart(i, part, stored.GetFieldPart(i, part));
                }
                if (!layouts.UpdateLayout(layout, changed)) return refused(layouts);
            } else {
                const long lLayoutID = layouts.AddLayout(layout);
                if (lLayoutID <= 0) return refused(layouts);
                layout.SetID(lLayoutID);
            }
            written.layout = layout;
            // Returning false here keeps the callers' state untouched, as m_loaded and lTemplateID
            // are set after Run.
            if (!transaction.Commit()) return fail("Could not commit the template.", Failed);
            return true;
        });
        if (!ok) return result;
        lTemplateID = written.templateRow.GetID();
        // The layout has a value here, since a run that returns true has assigned it before its
        // commit.
        m_lLayoutID = written.layout->GetID();
        // The next save compares with the rows as this one stored them.
        m_loaded = std::move(written);
        return Saved;
    } catch (CDBException* e) {
        m_strLastError = TakeDbError(e);
        return Failed;
    }
}
