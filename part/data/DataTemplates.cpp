/*
 * Stores and reads data templates and their field layouts: one table holds the templates, the
 * other a row per layout with each participant field as one text of four parts joined by "|".
 * Reading splits that text into parts and derives a fifth, the use-default flag; writing joins the
 * four again, so the flag is never stored. The field enum, the column names and the loops over the
 * fields all come from one macro list, whose order ties them together. An edit save calls
 * StoredLayoutUnchanged before UpdateLayout or AddLayout, inside a transaction the caller holds.
 * Failures are reported through a return value, with the text in m_strLastError.
 */
#include "part/data/DataTemplates.h"

#include <cstring>

#include "util/ProductCodes.h"

namespace {

// Indexed by VkLayoutField: both expand VK_LAYOUT_FIELDS, so entry VK_FIELD_Zip is "zip". A name
// listed here by hand would shift every field after it.
const char* const kFieldColumns[] = {
#define VK_LAYOUT_COLUMN(column, Name) #column,
    VK_LAYOUT_FIELDS(VK_LAYOUT_COLUMN)
#undef VK_LAYOUT_COLUMN
};
static_assert(sizeof kFieldColumns / sizeof kFieldColumns[0] == VK_FIELD_COUNT);

}  // namespace

// ------------------------------------------------------------ CDataTemplate

const CVkColumns<CDataTemplate>& CDataTemplate::Columns() {
    using T = CDataTemplate;
    // Built once, on the first call, and shared by all rows.
    static const CVkColumns<CDataTemplate> columns = {
        {"id", &T::id},
        VkUniqueName("data_template_name", &T::data_template_name),
        {"data_template_type", &T::data_template_type},
        {"last_run", &T::last_run, VkDateForm::DateTime},
        {"export", &T::export_},
        {"category_check", &T::category_check},
        {"category_id", &T::category_id},
        {"created_by", &T::created_by},
        {"delimited", &T::delimited},
        // A blank or a tab is a delimiter, and ", " is not ",".
        {.name = "delimiter", .member = &T::delimiter, .untrimmed = true},
    };
    return columns;
}

// The checks are independent, so one call can return several lines. A category_id of 0 passes,
// since it stands for every member; only a negative one, such as the default -1, counts as not
// chosen.
CString CDataTemplate::Validate() const {
    CString errors;
    if (data_template_name.IsEmpty()) errors += "Enter a template name.\r\n";
    if (data_template_type.IsEmpty()) errors += "Select a template type.\r\n";
    if (category_check && category_id < 0) errors += "Select a category.\r\n";
    if (delimited && delimiter.IsEmpty()) errors += "No delimiter specified.\r\n";
    return errors;
}

// ------------------------------------------------- CDataParticipantTemplate

CDataParticipantTemplate::CDataParticipantTemplate() {
    // One character each (GCC 12 at -O2 sees a false overlap in assigning a literal here).
    for (auto& field : m_fields) {
        // A new field is thus "not in the file" and has the stored text "0|0||"; format, default
        // and the use-default part start empty.
        field[VK_PART_START] = '0';
        field[VK_PART_LENGTH] = '0';
    }
}

const char* CDataParticipantTemplate::FieldColumn(int nField) {
    return nField >= 0 && nField < VK_FIELD_COUNT ? kFieldColumns[nField] : nullptr;
}

int CDataParticipantTemplate::FieldOfColumn(const CString& strColumn) {
    for (int i = 0; i < VK_FIELD_COUNT; ++i)
        if (strColumn == kFieldColumns[i]) return i;
    return -1;
}

CString CDataParticipantTemplate::GetFieldValue(int nField) const {
    const CVkFieldSpec& f = GetField(nField);
    // The use-default part is left out because SplitFieldSpec derives it again on reading. Start
    // 5, length 10, no format and default X give "5|10||X".
    return CString::Sprintf("%s|%s|%s|%s", f[VK_PART_START], f[VK_PART_LENGTH], f[VK_PART_FORMAT], f[VK_PART_DEFAULT]);
}

const CVkColumns<CDataParticipantTemplate>& CDataParticipantTemplate::Columns() {
    using T = CDataParticipantTemplate;
    // The field columns are kept as parts (StoreOtherColumn of the table).
    static const CVkColumns<CDataParticipantTemplate> columns = {
        {"id", &T::id},
        {"data_template_id", &T::data_template_id},
        {"record_length", &T::record_length},
    };
    return columns;
}

// ----------------------------------------------------------- CDataTemplates

int CDataTemplates::SelectByName(CString strName, CString strColumns) {
    return Select(strColumns, "|s|data_template_name|e| = " + Quote(strName), "");
}

// The lock comes before the look-up: otherwise two saves could both find the name free and both
// store it. An update leaves its own id out of the search, or keeping its name would count as a
// duplicate.
CString CDataTemplates::UniquenessErrors(const CDataTemplate& row, bool bUpdate) {
    LockNamesOfTable("data_templates");
    CString filter = "|s|data_template_name|e| = " + Quote(row.GetDataTemplateName());
    if (bUpdate) filter += CString::Sprintf(" AND |s|id|e| <> %ld", row.GetID());
    if (!Exists(filter)) return CString();
    return bUpdate ? "Data template names must be unique.\r\n" : "Data template name must be unique.\r\n";
}

int CDataTemplates::GetDataTemplatesCreatedByQB(CString strColumns, CString strOrder) {
    return Select(strColumns, "|s|created_by|e| = '" VK_QB_CODE "'", strOrder);
}

int CDataTemplates::ListQBTemplatesByName(CString strColumns) {
    return GetDataTemplatesCreatedByQB(strColumns, "|s|data_template_name|e|");
}

bool CDataTemplates::Delete(long lID) {
    if (lID <= 0) {
        m_strLastError = "No data template to delete.";
        return false;
    }
    // The layout first: no layout row is ever left without its template.
    return RunAtomically([&] {
        // The && chain stops at the first step that fails, so the template is not deleted unless
        // the lock and the layout delete succeeded.
        return LockRows(CString::Sprintf("SELECT |s|id|e| FROM |s|data_templates|e| WHERE |s|id|e| = %ld", lID)) &&
               Execute(CString::Sprintf(
                   "DELETE FROM |s|data_participant_templates|e| WHERE |s|data_template_id|e| = %ld", lID)) &&
               Execute(CString::Sprintf("DELETE FROM |s|data_templates|e| WHERE |s|id|e| = %ld", lID));
    });
}

// The whole row is checked even when include accepts few columns. last_run is left out before
// include is asked, so a caller cannot write it this way.
bool CDataTemplates::UpdateKeepingLastRun(CDataTemplate* pRow, const std::function<bool(const char*)>& include) {
    return WriteUnderNameLock([&] {
        m_strLastError = CheckRow(*pRow, true);
        if (!m_strLastError.IsEmpty()) return false;
        return UpdateRow(*pRow, [&](const char* name) {
            return std::strcmp(name, "last_run") != 0 && (!include || include(name));
        });
    });
}

bool CDataTemplates::SetLastRunOf(long lID, const COleDateTime& when) {
    return Execute(CString::Sprintf("UPDATE |s|data_templates|e| SET |s|last_run|e| = %s WHERE |s|id|e| = %ld",
                                    CVkSqlDialect::FormatSQLDateTime(when, GetDatabaseType()), lID));
}

// ------------------------------------------------ CDataParticipantTemplates

namespace {

// A field text the column cannot hold: one line per field.
CString LayoutTooLongErrors(const CDataParticipantTemplate& row) {
    // The limit applies to the joined text, separators included: in a column of 50 characters,
    // "1|10||" takes 6 and leaves 44 for format and default together. A column with no positive
    // size is not checked.
    CString errors;
    for (int i = 0; i < VK_FIELD_COUNT; ++i) {
        const int size = VkTextColumnSize("data_participant_templates", kFieldColumns[i]);
        if (size > 0 && VkCharacterCount(row.GetFieldValue(i)) > size)
            errors.AppendFormat("The layout of %s is too long (at most %d characters).\r\n", kFieldColumns[i],
                                size);
    }
    return errors;
}

}  // namespace

long CDataParticipantTemplates::AddLayout(const CDataParticipantTemplate& row) {
    m_strLastError = LayoutTooLongErrors(row);
    if (!m_strLastError.IsEmpty()) return -1;
    CString names = "|s|data_template_id|e|, |s|record_length|e|";
    CString values = CString::Sprintf("%ld, %ld", row.GetDataTemplateID(), row.GetRecordLength());
    // Names and values are appended in the same pass, which keeps each value under its own column.
    for (int i = 0; i < VK_FIELD_COUNT; ++i) {
        names.AppendFormat(", |s|%s|e|", kFieldColumns[i]);
        values += ", " + Quote(row.GetFieldValue(i));
    }
    if (!Execute(CString::Sprintf("INSERT INTO |s|data_participant_templates|e| (%s) VALUES (%s)", names, values)))
        return -1;
    long lNewID = -1;
    // Asks for the id right after the insert, before another statement can run in between; only
    // the first record's new_id is taken.
    const bool ok = ForEachRecord(CVkSqlDialect::GetNewIDSQLString(GetDatabaseType()), [&](CDynamicRecordset& rs) {
        const int index = rs.GetFieldIndex("new_id");
        if (index >= 0 && lNewID == -1) lNewID = rs.GetField(index)->AsLong();
    });
    if (!ok) return -1;
    // The row has already been inserted here and nothing in this method takes it back, so the
    // caller's transaction has to be rolled back on -1.
    if (lNewID <= 0) {
        m_strLastError = "Could not retrieve new data participant template id. Add may have failed.";
        return -1;
    }
    return lNewID;
}

bool CDataParticipantTemplates::UpdateLayout(const CDataParticipantTemplate& row,
                                             const std::function<bool(const char*)>& include) {
    if (row.GetID() <= 0) {
        m_strLastError = "Invalid data participant template id.\r\n";
        return false;
    }
    // Every field is measured, including those include will turn down.
    m_strLastError = LayoutTooLongErrors(row);
    if (!m_strLastError.IsEmpty()) return false;
    CString sets;
    const auto set = [&](const char* column, const CString& value) {
        if (include && !include(column)) return;
        sets.AppendFormat("%s|s|%s|e| = %s", sets.IsEmpty() ? "" : ", ", column, value.GetString());
    };
    // A partial update never moves the layout to another template; only a full one writes this
    // column.
    if (!include) set("data_template_id", CString::Sprintf("%ld", row.GetDataTemplateID()));
    set("record_length", CString::Sprintf("%ld", row.GetRecordLength()));
    for (int i = 0; i < VK_FIELD_COUNT; ++i) set(kFieldColumns[i], Quote(row.GetFieldValue(i)));
    // No column was accepted: an UPDATE with an empty SET list would be a syntax error, and there
    // is nothing to write.
    if (sets.IsEmpty()) return true;
    return Execute(CString::Sprintf("UPDATE |s|data_participant_templates|e| SET %s WHERE |s|id|e| = %ld", sets,
                                    row.GetID()));
}

bool CDataParticipantTemplates::StoredLayoutUnchanged(long lDataTemplateID, const CDataParticipantTemplate* pLoaded) {
    bool same = true;
    if (pLoaded) {
        // Its data_template_id and record_length, then its fields.
        if (!StoredRowUnchanged(pLoaded->GetID(), *pLoaded, {})) {
            // A vanished row goes on to be reported as a change below; any other refusal returns
            // at once with the error already set.
            if (!IsLastErrorRowGone()) return false;
            same = false;  // the layout row is gone
        }
        // Testing same first keeps GetAt(0) from being reached when the row is gone.
        for (int i = 0; same && i < VK_FIELD_COUNT; ++i) {
            // Copies, because TrimRight alters the string it is called on. Trailing blanks are
            // lost on reading, so "1|10||A " as last saved must equal "1|10||A" as read back.
            CString stored = GetAt(0)->GetFieldValue(i), loaded = pLoaded->GetFieldValue(i);
            same = stored.TrimRight() == loaded.TrimRight();
        }
    } else {
        // No layout was loaded, so any row found now was added by someone else.
        const int n =
            SelectForUpdate("", CString::Sprintf("|s|data_template_id|e| = %ld", lDataTemplateID), "|s|id|e|");
        if (n < 0) return false;
        // Finding a row is a conflict, not a database failure.
        m_bLastErrorFromDatabase = false;
        same = n == 0;
    }
    // A layout row gone is a change of the template, not the template gone.
    m_bRowGone = false;
    m_bRowChanged = !same;
    m_strLastError = same ? CString() : CString(kChangedByAnotherUserText);
    return same;
}

int CDataParticipantTemplates::SelectByDataTemplateID(long lDataTemplateID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|data_template_id|e| = %ld", lDataTemplateID), strOrder);
}

CVkFieldSpec CDataParticipantTemplates::SplitFieldSpec(const CString& strValue) {
    CStringArray pieces;
    CStringListUtil util;
    util.SplitString(strValue, "|", pieces, TRUE);
    CVkFieldSpec layout;
    // Stops before the flag's slot, so pieces past the fourth are dropped: "1|5|x|a|b" has the
    // default "a".
    for (int i = 0; i < VK_PART_USE_DEFAULT && i < pieces.GetSize(); ++i) layout[static_cast<size_t>(i)] = pieces[i];
    // The comparison is with the text, not the number: "0|0|x|M" gives "1", while a start of "00"
    // gives "0".
    layout[VK_PART_USE_DEFAULT] = layout[VK_PART_START] == "0" && !layout[VK_PART_DEFAULT].IsEmpty() ? "1" : "0";
    return layout;
}

// Columns() describes only the three numbers, so the field columns have to be added for them to be
// read.
CString CDataParticipantTemplates::DefaultColumns() const {
    CString list = CVkReadOnlyTable::DefaultColumns();
    for (const char* column : kFieldColumns) {
        list += ", ";
        list += column;
    }
    return list;
}

void CDataParticipantTemplates::StoreOtherColumn(CDataParticipantTemplate& row, const CString& name,
                                                 const CDynamicField& field) {
    const int nField = CDataParticipantTemplate::FieldOfColumn(name);
    // A column that is no layout field is ignored.
    if (nField < 0) return;
    const CVkFieldSpec layout = SplitFieldSpec(field.AsString());
    // Copies all five parts, so the flag always matches the start and default read with it.
    for (int part = 0; part < VK_PART_COUNT; ++part) row.SetFieldPart(nField, part, layout[static_cast<size_t>(part)]);
}
