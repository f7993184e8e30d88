#include "impexp/ImportEngine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/Categories.h"
#include "part/data/DataTemplates.h"
#include "impexp/MemberFile.h"
#include "impexp/MemberText.h"
#include "util/ProductCodes.h"
#include "data/Participants.h"
#include "data/ParticipantTitles.h"
#include "data/QBSports.h"
#include "util/VkUFunctions.h"

namespace {

// Blanks only (not tabs), as the template editor pads fields.
CString TrimBlanks(CString text) {
    text.Trim(' ');
    return text;
}

CString ConvertFieldValue(const CString& value, const CString& format, int conversion) {
    if (format.IsEmpty() || (conversion != VK_CONVERT_FLAG && conversion != VK_CONVERT_GENDER)) return value;
    const int slash = format.Find('/');
    const CString first = slash < 0 ? format : format.Left(slash);
    const bool equal = value.CompareNoCase(first) == 0;
    if (conversion == VK_CONVERT_FLAG) return equal ? "1" : "0";
    return equal ? "0" : "1";
}

// A field of a template as read once: its default (trimmed) when it takes
// one, else where it stands (start and length as numbers; a delimited
// field's start is its number) and its format.
struct CFieldPlace {
    bool useDefault = false;
    CString defaultValue;
    int start = 0, length = 0;
    CString format;
};
CFieldPlace PlaceOf(const CVkFieldSpec& layout) {
    CFieldPlace place;
    place.useDefault = layout[VK_PART_USE_DEFAULT] == "1";
    place.defaultValue = TrimBlanks(layout[VK_PART_DEFAULT]);
    place.start = std::atoi(layout[VK_PART_START]);
    place.length = std::atoi(layout[VK_PART_LENGTH]);
    place.format = layout[VK_PART_FORMAT];
    return place;
}

// The field's raw value (before any conversion); false when it gives none.
bool RawFieldValue(CString& out, const CString& record, const CFieldPlace& place) {
    if (place.useDefault) {
        out = place.defaultValue;
        return true;
    }
    if (place.start <= 0 || place.length <= 0) return false;
    out = TrimBlanks(Utf8Mid(record.str(), place.start - 1, place.length));
    return true;
}

// The byte offset where the last character of a UTF-8 text begins.
int LastCharacterStart(const CString& text) {
    int i = text.GetLength() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return i;
}

CString ProductText(const CString& createdBy) {
    const CString name = VkProductName(createdBy);
    return name.IsEmpty() ? name : "for " + name;
}

// The conversion of ExtractTemplateField that a field takes.
int ConversionOf(int field) {
    switch (field) {
    case VK_FIELD_Gender: return VK_CONVERT_GENDER;
    case VK_FIELD_Quorbell:
    case VK_FIELD_Lindqor:
    case VK_FIELD_Bexmora: return VK_CONVERT_FLAG;
    default: return VK_CONVERT_NONE;
    }
}

// The columns of the registry a template field writes, with its format
// (a name or a city given whole is split into its parts).
std::vector<const char*> ColumnsOf(int field, const CString& format) {
    switch (field) {
    case VK_FIELD_CardNumber: return {"card_number"};
    case VK_FIELD_LastName:
        if (format == "Last, First M" || format == "Last, First M.") return {"last_name", "first_name", "mi"};
        return {"last_name"};
    case VK_FIELD_MI: return {"mi"};
    case VK_FIELD_FirstName: return {"first_name"};
    case VK_FIELD_Title: return {"participant_title_id"};
    case VK_FIELD_Gender: return {"gender"};
    case VK_FIELD_DateOfBirth: return {"date_of_birth"};
    case VK_FIELD_AddressLine1: return {"address_line_1"};
    case VK_FIELD_AddressLine2: return {"address_line_2"};
    case VK_FIELD_City:
        if (format != "Seperate Fields") return {"city", "state", "zip"};
        return {"city"};
    case VK_FIELD_State: return {"state"};
    case VK_FIELD_Zip: return {"zip"};
    // A phone and its area code are one column.
    case VK_FIELD_HomeAreaCode:
    case VK_FIELD_HomePhone: return {"phone"};
    case VK_FIELD_WorkAreaCode:
    case VK_FIELD_WorkPhone: return {"work_phone"};
    case VK_FIELD_MobileAreaCode:
    case VK_FIELD_MobilePhone: return {"mobile_phone"};
    case VK_FIELD_FaxAreaCode:
    case VK_FIELD_Fax: return {"fax"};
    case VK_FIELD_EmailAddress: return {"email"};
    case VK_FIELD_EmergencyName: return {"emergency_name"};
    case VK_FIELD_EmergencyAreaCode:
    case VK_FIELD_EmergencyPhone: return {"emergency_phone"};
    case VK_FIELD_JobTitle: return {"job_title"};
    case VK_FIELD_MailCode: return {"mail_code"};
    case VK_FIELD_Category:
    case VK_FIELD_SubCategory: return {"category_id"};
    case VK_FIELD_StartDate: return {"start_date"};
    case VK_FIELD_EndDate: return {"end_date"};
    case VK_FIELD_Comments: return {"comments"};
    case VK_FIELD_Quorbell: return {"qb_active"};
    case VK_FIELD_Lindqor: return {"lq_active"};
    case VK_FIELD_Bexmora: return {"bx_active"};
    default: return {};
    }
}

// What a run is told when another import or program stores the same
// members at the same time, and the database refused or undid its writes.
constexpr const char* kOtherImportText =
    "Another import or program is changing the same members. Nothing was imported: import the file again once the "
    "other has finished.";

std::chrono::milliseconds g_retryBudget = CDBTransaction::kRetryBudget;

// Imports of one database run one at a time (CDatabase::GetNamedLock); one
// waits for another this long at most.
constexpr const char* kImportLockName = "vk_import";
std::chrono::seconds g_importWait = kImportWait;

// "10 minutes", "1 second".
CString WaitText(std::chrono::seconds wait) {
    const long n = static_cast<long>(wait.count());
    if (n % 60 == 0 && n > 0) return CString::Sprintf(n == 60 ? "%d minute" : "%d minutes", n / 60);
    return CString::Sprintf(n == 1 ? "%d second" : "%d seconds", n);
}

// One run of the import on one connection and one transaction.
class CParticipantImport {
public:
    CParticipantImport(std::ostream& out, int nProgressLine) : m_out(out), m_nProgressLine(nProgressLine) {}

    bool Run(const CString& strTemplateName, const CString& strFileName);

private:
    // One attempt at the whole file in the transaction; false (message
    // written, unless the database ended the transaction) when it failed.
    bool Attempt(CDBTransaction& transaction, CMemberFileText& file, const CString& strFileName,
                 CDataTemplates& templates);

    // Waits, told so, for another import of the database to end; false
    // (message written) when it did not within g_importWait.
    bool TakeImportLock();

private:
    bool Fail(const CString& message) {
        Write(message);
        return false;
    }
    void Write(const CString& text) { m_out.write(text.GetString(), text.GetLength()); }
    // A problem of the current record: reported, counted, and the record is
    // not saved.
    void BadRecord(const CString& message) {
        Write(message);
        m_bRecordBad = true;
        ++m_nBad;
    }
    bool MarkIneligible();
    // Reads one record; false on a fatal error (message written).
    bool ImportRecord(const CMemberRecord& record);
    // Writes a fatal error; the run stops there and changes nothing. The
    // first error of the database itself (a lock it could not get within
    // its timeout, a lost connection) is one: every later record would
    // wait for the same lock. A transaction the database ended to break a
    // deadlock is no error yet: Run imports the file again, and tells of
    // it only when that keeps failing (at the record this attempt stopped
    // at: the rows of a statement ended so cannot tell which was refused).
    bool Fatal(int number, const CString& error) {
        if (m_pDatabase && m_pDatabase->IsTransactionLost()) {
            m_nLostAt = m_nCurrentRecord;
            return false;
        }
        m_nLostAt = -1;
        WriteFatal(number, error);
        return false;
    }
    void WriteFatal(int number, const CString& error) {
        Write(CString::Sprintf("Fatal error on RecordNumber %d\r\n\tError: %s\r\n", number, error));
    }
    // A write (or a read that wrote the queued members first) of the
    // registry failed at record number: fatal when the database failed; the
    // attempt's end when the database refused a queued new member for its
    // member id (another import or program stored that member meanwhile:
    // Run imports the file again, which then finds the member stored, and
    // names the member's own record when it gives up); else a bad record,
    // counted.
    bool RegistryRefused(int number) {
        const CString error = m_participants->GetLastError();
        if (m_participants->IsLastErrorFromDatabase()) return Fatal(QueuedRecord(number), error);
        if (m_participants->GetDeferredInsertFailedRow() >= 0) {
            m_nOtherStoredAt = QueuedRecord(number);
            return false;
        }
        Write(CString::Sprintf("Error saving RecordNumber %d\r\n%s\r\n", number, error));
        ++m_nBad;
        return true;
    }
    // The record whose new member the database refused when the members
    // queued for writing went in (the current record, number, otherwise).
    int QueuedRecord(int number) const {
        const long row = m_participants->GetDeferredInsertFailedRow();
        return row >= 0 && row < static_cast<long>(m_queuedRecords.size()) ? m_queuedRecords[row] : number;
    }
    // The value of a field of the current record; false when the field is
    // not in the file (or beyond the fields of a delimited record, which
    // ImportRecord has refused before).
    bool FieldValue(int field, CString& out);
    // Whether the template reads the field at all (a default, or a field of
    // the record that it places).
    bool TemplateReads(int field) const;
    // Builds m_fields, m_fieldColumns, m_columnWriters and m_columnIndex.
    void MapColumns();
    // The index of the column in CParticipant::Columns(); its size when
    // no column has that name.
    size_t ColumnIndex(const char* column) const;
    // Whether a record whose column counts are writers writes the column.
    bool Writes(const std::vector<int>& writers, const char* column) const;
    void Progress();

    std::ostream& m_out;
    int m_nProgressLine;
    CDatabase* m_pDatabase = nullptr;
    CDataTemplate m_template;
    CDataParticipantTemplate m_layout;
    // The tables of the run, on its connection; each loads its look-ups
    // once (categories, titles, the stored member-id digests).
    std::unique_ptr<CCategories> m_categories;
    std::unique_ptr<CParticipantTitles> m_titles;
    std::unique_ptr<CParticipants> m_participants;
    // The records of the new members queued by m_participants, in order.
    std::vector<int> m_queuedRecords;
    bool m_bDelimited = false;
    const CMemberRecord* m_pRecord = nullptr;
    bool m_bRecordBad = false;
    int m_nRead = 0, m_nNew = 0, m_nUpdated = 0, m_nBad = 0;
    // The record being imported, the one an attempt the database ended
    // stopped at (-1: it was not ended so), and the record of a new member
    // another import or program stored meanwhile (-1: none).
    int m_nCurrentRecord = 0, m_nLostAt = -1, m_nOtherStoredAt = -1;
    // The participants updated: their names show on their sports' pages.
    std::vector<long> m_updatedIDs;
    int m_nEstimated = 0;
    // The highest field number a delimited record must have.
    int m_nFieldsRead = 0;
    // The columns of the registry's row (CParticipant::Columns(), by
    // index) that each field of the template writes, and for each column
    // how many of the template's fields write it (the member id's columns
    // count one): built once from the template. An update writes back the
    // columns some field writes; a record that skips a field (an empty
    // delimited field) leaves those of its columns that no other field
    // writes as stored (m_recordWriters: the counts of such a record).
    std::vector<CFieldPlace> m_fields;
    std::vector<std::vector<size_t>> m_fieldColumns;
    std::vector<int> m_columnWriters, m_recordWriters;
    // The index of each column's name, by the name's address in
    // CParticipant::Columns().
    std::unordered_map<const char*, size_t> m_columnIndex;
};

bool CParticipantImport::FieldValue(int field, CString& out) {
    const CFieldPlace& place = m_fields[static_cast<size_t>(field)];
    if (!m_bDelimited || place.useDefault) return RawFieldValue(out, m_pRecord->strText, place);
    const int number = place.start;
    if (number <= 0 || number > static_cast<int>(m_pRecord->fields.size())) return false;
    // A delimited field is its whole text, blanks trimmed (the caller
    // decides what an empty one does).
    out = TrimBlanks(m_pRecord->fields[static_cast<size_t>(number - 1)]);
    return true;
}

bool CParticipantImport::TemplateReads(int field) const {
    const CFieldPlace& place = m_fields[static_cast<size_t>(field)];
    return place.useDefault || (place.start > 0 && (m_bDelimited || place.length > 0));
}

void CParticipantImport::MapColumns() {
    const auto& cols = CParticipant::Columns();
    m_columnIndex.clear();
    for (size_t i = 0; i < cols.size(); ++i) m_columnIndex.emplace(cols[i].name, i);
    m_fields.clear();
    for (int field = 0; field < VK_FIELD_COUNT; ++field) m_fields.push_back(PlaceOf(m_layout.GetField(field)));
    m_columnWriters.assign(cols.size(), 0);
    for (const char* column : {"member_id", "member_id_last_four"})
        if (const size_t i = ColumnIndex(column); i < cols.size()) ++m_columnWriters[i];
    m_fieldColumns.assign(VK_FIELD_COUNT, {});
    for (int field = VK_FIELD_MemberID + 1; field < VK_FIELD_COUNT; ++field) {
        if (!TemplateReads(field)) continue;
        for (const char* column : ColumnsOf(field, m_fields[static_cast<size_t>(field)].format)) {
            const size_t i = ColumnIndex(column);
            if (i == cols.size()) continue;
            m_fieldColumns[static_cast<size_t>(field)].push_back(i);
            ++m_columnWriters[i];
        }
    }
}

size_t CParticipantImport::ColumnIndex(const char* column) const {
    const auto it = m_columnIndex.find(column);
    if (it != m_columnIndex.end()) return it->second;
    // A name not taken from the columns' list: found by its text.
    const auto& cols = CParticipant::Columns();
    for (size_t i = 0; i < cols.size(); ++i)
        if (std::strcmp(cols[i].name, column) == 0) return i;
    return cols.size();
}

bool CParticipantImport::Writes(const std::vector<int>& writers, const char* column) const {
    const size_t i = ColumnIndex(column);
    return i < writers.size() && writers[i] > 0;
}

void CParticipantImport::Progress() {
    bool dot;
    if (m_bDelimited) {
        dot = m_nRead == 1 || m_nRead % 50 == 0;
    } else {
        const int every = m_nEstimated / 50;
        dot = m_nEstimated <= 50 || every == 0 || m_nRead % every == 0;
    }
    if (dot) Write(".");
    if (m_nProgressLine > 0 && m_nRead % m_nProgressLine == 0)
        Write(CString::Sprintf("\r\n%d records read\r\n", m_nRead));
    if (dot) m_out.flush();
}

bool CParticipantImport::TakeImportLock() {
    try {
        if (m_pDatabase->GetNamedLock(kImportLockName, 0)) return true;
        Write("Waiting for another import\xE2\x80\xA6\r\n");
        m_out.flush();
        if (m_pDatabase->GetNamedLock(kImportLockName, static_cast<int>(g_importWait.count()))) return true;
    } catch (CDBException* e) {
        const CString text = e->m_strError;
        e->Delete();
        return Fail(CString::Sprintf("Could not wait for another import.\r\n\tError: %s\r\n", text));
    }
    return Fail(CString::Sprintf("Another import did not end within %s. Nothing was imported: import the file again "
                                 "once it has ended.\r\n",
                                 WaitText(g_importWait)));
}

bool CParticipantImport::MarkIneligible() {
    const long category = m_template.GetCategoryID();
    const CString product = ProductText(m_template.GetCreatedBy());
    if (category < 1) {
        Write(CString::Sprintf("Marking All Members as Ineligible %s ...\r\n", product));
    } else {
        Write(CString::Sprintf("Marking All Members in Category %s as Ineligible %s ...\r\n",
                               m_categories->GetCategoryName(category), product));
    }
    const CString by = m_template.GetCreatedBy();
    bool ok = true;
    if (by == kQuorbellProductCode) ok = m_participants->MarkIneligibleForQB(category);
    else if (by == "L") ok = m_participants->MarkIneligibleForLQ(category);
    else if (by == "B") ok = m_participants->MarkIneligibleForBX(category);
    else if (by == "T") ok = m_participants->MarkIneligibleByDates(category);
    if (!ok)
        Write(CString::Sprintf("Could not mark the members ineligible.\r\n\tError: %s\r\n", m_participants->GetLastError()));
    return ok;
}

bool CParticipantImport::ImportRecord(const CMemberRecord& record) {
    m_pRecord = &record;
    m_bRecordBad = false;
    // A fixed-width file may hold several records a line: its records are
    // numbered as they are read; a delimited record by the line it starts on.
    const int number = m_bDelimited ? record.nLine : m_nRead;
    m_nCurrentRecord = number;
    if (!record.strError.IsEmpty()) {
        BadRecord(CString::Sprintf("RecordNumber %d can't be read: %s\r\n", number, record.strError));
        return true;
    }

    // The member id: the whole field of a delimited record, as it stands;
    // the field of a fixed-width record without its trailing blanks.
    CString memberID;
    const CFieldPlace& idPlace = m_fields[VK_FIELD_MemberID];
    const int idStart = idPlace.start;
    if (m_bDelimited) {
        if (idStart <= static_cast<int>(record.fields.size())) memberID = record.fields[static_cast<size_t>(idStart - 1)];
    } else {
        memberID = Utf8Mid(record.strText.str(), idStart - 1, idPlace.length);
        memberID.TrimRight(' ');
    }
    if (memberID.IsEmpty()) {
        Write(CString::Sprintf("No ID_Number found in record number %d\r\n", number));
        ++m_nBad;
        return true;
    }

    // Every field the template reads must be in a delimited record.
    if (m_bDelimited && static_cast<int>(record.fields.size()) < m_nFieldsRead) {
        BadRecord(CString::Sprintf("RecordNumber %d has %d fields; the template reads %d.\r\n", number,
                                   static_cast<int>(record.fields.size()), m_nFieldsRead));
        return true;
    }

    // A stored member is read locked, as the score path reads: another
    // program's write of the row waits for this run, and this run writes
    // back only the columns its template maps.
    CParticipant row;
    const long storedID = m_participants->GetIDByMemberID(memberID);
    if (storedID > 0) {
        const int found = m_participants->GetParticipantByIDForUpdate(storedID, "");
        if (found < 0) return RegistryRefused(number);
        if (found > 0) row = *m_participants->GetAt(0);
    }
    if (row.GetID() < 1) row.SetHeadOfHousehold(true);
    row.SetMemberID(memberID);
    // The columns the template's fields write, less those of the fields
    // this record skips.
    bool bSkipped = false;
    const auto skip = [&](int field) {
        if (!bSkipped) m_recordWriters = m_columnWriters;
        bSkipped = true;
        for (const size_t column : m_fieldColumns[static_cast<size_t>(field)]) --m_recordWriters[column];
    };

    CString value;
    CString category, subCategory;
    bool bCategoryGiven = false;
    bool bFatal = false;
    for (int field = VK_FIELD_MemberID + 1; field < VK_FIELD_COUNT && !bFatal; ++field) {
        if (!FieldValue(field, value)) {
            if (!m_fieldColumns[static_cast<size_t>(field)].empty()) skip(field);
            continue;
        }
        // An empty field of a delimited record leaves the stored value; a
        // blank gender is never taken for one of the two.
        if (m_bDelimited && value.IsEmpty() && field != VK_FIELD_Gender) {
            skip(field);
            continue;
        }
        const CString& format = m_fields[static_cast<size_t>(field)].format;
        const int conversion = ConversionOf(field);
        auto setDate = [&](void (CParticipant::*set)(COleDateTime), const char* name) {
            const COleDateTime date = CVkUFunctions::ParseDateString(value, format, VAR_DATEVALUEONLY);
            const bool empty = value.IsEmpty();
            const bool zero = date.GetStatus() == COleDateTime::valid && date.Format("%m/%d/%Y") == "12/30/1899";
            if (date.GetStatus() != COleDateTime::valid || (zero && !empty)) {
                BadRecord(CString::Sprintf("Invalid %s for RecordNumber %d\r\n", name, number));
                return;
            }
            (row.*set)(date);
        };
        switch (field) {
        case VK_FIELD_CardNumber: row.SetCardNumber(value); break;
        case VK_FIELD_LastName:
            if ((format == "Last, First M" || format == "Last, First M.") && !value.IsEmpty()) {
                CString last, first, mi;
                SplitLastFirstMI(value, format == "Last, First M.", last, first, mi);
                row.SetLastName(last);
                row.SetFirstName(first);
                row.SetMI(mi);
            } else {
                row.SetLastName(value);
            }
            break;
        case VK_FIELD_MI: row.SetMI(value); break;
        case VK_FIELD_FirstName: row.SetFirstName(value); break;
        case VK_FIELD_Title: {
            const long id = m_titles->GetTitleID(value);
            if (id < 0 && m_titles->IsLastErrorFromDatabase()) {
                bFatal = true;
            } else if (id < 0) {
                BadRecord(CString::Sprintf("Title '%s' could not be added for RecordNumber %d\r\n\tError: %s\r\n", value,
                                           number, m_titles->GetLastError()));
            } else {
                row.SetParticipantTitleID(id);
            }
            break;
        }
        case VK_FIELD_Gender:
            if (value.IsEmpty()) {
                BadRecord(CString::Sprintf("Missing Gender for RecordNumber %d\r\n", number));
            } else {
                row.SetGender(std::atoi(ConvertFieldValue(value, format, conversion)));
            }
            break;
        case VK_FIELD_DateOfBirth: setDate(&CParticipant::SetDateOfBirth, "DateOfBirth"); break;
        case VK_FIELD_AddressLine1: row.SetAddressLine1(value); break;
        case VK_FIELD_AddressLine2: row.SetAddressLine2(value); break;
        case VK_FIELD_City:
            if (format != "Seperate Fields" && !value.IsEmpty()) {
                CString city, state, zip;
                SplitCityStateZip(value, city, state, zip);
                row.SetCity(city);
                row.SetState(state);
                row.SetZip(zip);
            } else {
                row.SetCity(value);
            }
            break;
        case VK_FIELD_State: row.SetState(value); break;
        case VK_FIELD_Zip: row.SetZip(value); break;
        case VK_FIELD_HomeAreaCode: row.SetHomeAreaCode(value); break;
        case VK_FIELD_HomePhone: row.SetPhone(value); break;
        case VK_FIELD_WorkAreaCode: row.SetWorkAreaCode(value); break;
        case VK_FIELD_WorkPhone: row.SetWorkPhone(value); break;
        case VK_FIELD_MobileAreaCode: row.SetMobileAreaCode(value); break;
        case VK_FIELD_MobilePhone: row.SetMobilePhone(value); break;
        case VK_FIELD_FaxAreaCode: row.SetFaxAreaCode(value); break;
        case VK_FIELD_Fax: row.SetFax(value); break;
        case VK_FIELD_EmailAddress: row.SetEmail(value); break;
        case VK_FIELD_EmergencyName: row.SetEmergencyName(value); break;
        case VK_FIELD_EmergencyAreaCode: row.SetEmergencyAreaCode(value); break;
        case VK_FIELD_EmergencyPhone: row.SetEmergencyPhone(value); break;
        case VK_FIELD_JobTitle: row.SetJobTitle(value); break;
        case VK_FIELD_MailCode: row.SetMailCode(value); break;
        case VK_FIELD_Category: category = value; bCategoryGiven = true; break;
        case VK_FIELD_SubCategory: subCategory = value; bCategoryGiven = true; break;
        case VK_FIELD_StartDate: setDate(&CParticipant::SetStartDate, "StartDate"); break;
        case VK_FIELD_EndDate: setDate(&CParticipant::SetEndDate, "EndDate"); break;
        case VK_FIELD_Comments:
            row.SetComments(format == "Append" ? row.GetComments() + " " + value : value);
            break;
        case VK_FIELD_Quorbell: row.SetQBActive(ConvertFieldValue(value, format, conversion) == "1"); break;
        case VK_FIELD_Lindqor: row.SetLQActive(ConvertFieldValue(value, format, conversion) == "1"); break;
        case VK_FIELD_Bexmora: row.SetBXActive(ConvertFieldValue(value, format, conversion) == "1"); break;
        default: break;
        }
    }
    // A template that maps no category keeps the stored one.
    if (bCategoryGiven) {
        if (m_fields[VK_FIELD_Category].format == "Block Code")
            row.SetCategoryID(category.IsEmpty() ? -1 : m_categories->GetCategoryIDByBlockCode(category));
        else
            row.SetCategoryID(m_categories->GetCategoryID(category, subCategory));
    }
    if (bFatal) return Fatal(number, m_titles->GetLastError());
    if (m_bRecordBad) return true;

    const CString validation = row.Validate();
    if (!validation.IsEmpty()) {
        Write(CString::Sprintf("Error saving RecordNumber %d\r\n%s\r\n", number, validation));
        ++m_nBad;
        return true;
    }
    if (row.GetID() > 0) {
        const std::vector<int>& writers = bSkipped ? m_recordWriters : m_columnWriters;
        if (!m_participants->Update(&row, [&](const char* column) { return Writes(writers, column); }))
            return RegistryRefused(number);
        ++m_nUpdated;
        m_updatedIDs.push_back(row.GetID());
    } else {
        const long id = m_participants->Add(&row);
        if (id == 0) m_queuedRecords.push_back(number);
        if (id == -1) return RegistryRefused(number);
        ++m_nNew;
    }
    return true;
}

bool CParticipantImport::Run(const CString& strTemplateName, const CString& strFileName) {
    // The file is read a piece at a time, as its records are imported.
    CMemberFileText file;
    CString readError;
    if (!file.Open(strFileName, readError)) return Fail(readError);

    std::unique_ptr<CDataTemplates> templates;
    try {
        templates = std::make_unique<CDataTemplates>();
    } catch (CDBException* e) {
        const CString text = e->m_strError;
        e->Delete();
        return Fail(CString::Sprintf("Could not open the database.\r\n\tError: %s\r\n", text));
    }
    m_pDatabase = templates->GetDatabase();
    const int found = templates->SelectByName(strTemplateName, "");
    if (found < 0) return Fail(CString::Sprintf("Could not read the templates.\r\n\tError: %s\r\n", templates->GetLastError()));
    if (found == 0) return Fail(CString::Sprintf("Template '%s' not found.\r\n", strTemplateName));
    m_template = *templates->GetAt(0);
    if (m_template.GetExport()) return Fail("Template must be an Import template when using the -i option.\r\n");
    if (m_template.GetDataTemplateType() != "Member")
        return Fail(CString::Sprintf("Template type '%s' can't be imported: only Member templates are.\r\n",
                                     m_template.GetDataTemplateType()));

    CDataParticipantTemplates layouts(m_pDatabase);
    const int layoutRows = layouts.SelectByDataTemplateID(m_template.GetID(), "", "");
    if (layoutRows < 0) return Fail(CString::Sprintf("Could not read the template.\r\n\tError: %s\r\n", layouts.GetLastError()));
    if (layoutRows == 0) return Fail("Template Error. Please contact Vellkamp Technical Support for assistance.\r\n");
    m_layout = *layouts.GetAt(0);
    m_bDelimited = m_template.GetDelimited();
    if (m_bDelimited && m_template.GetDelimiter().IsEmpty()) return Fail("Template Error. Invalid delimiter.\r\n");
    if (!m_bDelimited && m_layout.GetRecordLength() < 1)
        return Fail("Template Error. Invalid Record Length. Must be greater than 0.\r\n");
    if (std::atoi(m_layout.GetMemberIDStart()) < 1) return Fail("Template Error. Must have ID_Number column defined.\r\n");
    for (int field = 0; field < VK_FIELD_COUNT; ++field)
        if (m_layout.GetFieldPart(field, VK_PART_USE_DEFAULT) != "1")
            m_nFieldsRead = std::max(m_nFieldsRead, std::atoi(m_layout.GetFieldPart(field, VK_PART_START)));
    MapColumns();

    // A second import of the database waits for the first to end (on
    // MariaDB: SQLite's write transaction holds the database already):
    // run beside it, it would meet the first's new members and start again
    // for as long as the first runs. The lock ends with the run, or with
    // its connection however that ends.
    if (!TakeImportLock()) return false;
    struct Release {
        CDatabase* pDatabase;
        ~Release() { pDatabase->ReleaseNamedLock(kImportLockName); }
    } release{m_pDatabase};

    // Everything from here on is one transaction: committed when the whole
    // file was read without a bad record, rolled back otherwise. One that
    // the database ends to break a deadlock with another import (MariaDB)
    // is undone whole, and the file is imported again from its start.
    // A new member that another import or program stored and committed
    // meanwhile is found stored by the next attempt, which reads it locked
    // (waiting for the other's locks) and updates it: the file is imported
    // again for as long as the retry budget lasts from the first such
    // refusal.
    int attempt = 0;
    bool done = false;
    std::chrono::steady_clock::time_point firstRefusal;
    for (;;) {
        done = CDBTransaction::Run(*m_pDatabase, [&](CDBTransaction& transaction) {
            if (!transaction.IsActive())
                return Fail("Could not begin a transaction on the database.\r\n\tError: " +
                            m_pDatabase->GetBeginError() + "\r\n");
            if (++attempt > 1)
                Write("\r\nAnother import or program is changing the same members: the import starts again.\r\n");
            return Attempt(transaction, file, strFileName, *templates);
        }, g_retryBudget);
        if (done || m_nOtherStoredAt < 0) break;
        const auto now = std::chrono::steady_clock::now();
        if (firstRefusal == std::chrono::steady_clock::time_point()) firstRefusal = now;
        if (now - firstRefusal >= g_retryBudget) {
            WriteFatal(m_nOtherStoredAt, kOtherImportText);
            break;
        }
    }
    // The connection still tells of the last attempt's end: the message is
    // written as it stands, not through Fatal, which would take it for an
    // attempt to be run again.
    if (!done && m_nLostAt >= 0) {
        WriteFatal(m_nLostAt, kOtherImportText);
        m_nLostAt = -1;
    }
    m_out.flush();
    return done;
}

bool CParticipantImport::Attempt(CDBTransaction& transaction, CMemberFileText& file, const CString& strFileName,
                                 CDataTemplates& templates) {
    // What an attempt the database ended did is undone: each begins anew.
    m_queuedRecords.clear();
    m_updatedIDs.clear();
    m_nRead = m_nNew = m_nUpdated = m_nBad = m_nEstimated = 0;
    m_nCurrentRecord = 0;
    m_nLostAt = m_nOtherStoredAt = -1;
    file.Rewind();
    bool ok = false;
    try {
        ok = [&] {
            m_categories = std::make_unique<CCategories>(m_pDatabase);
            m_titles = std::make_unique<CParticipantTitles>(m_pDatabase);
            m_participants = std::make_unique<CParticipants>(m_pDatabase);
            m_titles->SetPreparedWrites(true);
            m_participants->SetPreparedWrites(true);
            // Nothing reads the new members' ids: they go in many to a
            // statement.
            m_participants->SetDeferredInserts(true);
            if (m_template.GetCategoryCheck() && !MarkIneligible()) return false;
            CString error;
            if (!m_categories->LoadCategories()) error = m_categories->GetLastError();
            else if (!m_titles->LoadTitles()) error = m_titles->GetLastError();
            else if (!m_participants->LoadMemberIDs()) error = m_participants->GetLastError();
            if (!error.IsEmpty()) return Fail(CString::Sprintf("Could not read the registry.\r\n\tError: %s\r\n", error));

            CMemberRecord record;
            if (m_bDelimited) {
                CDelimitedRecordReader reader(file, m_template.GetDelimiter());
                while (reader.Next(record)) {
                    ++m_nRead;
                    if (!ImportRecord(record)) return false;
                    Progress();
                }
            } else {
                const int length = static_cast<int>(m_layout.GetRecordLength());
                m_nEstimated = CFixedWidthRecordReader::CountRecords(file, length);
                if (!file.GetError().IsEmpty()) return Fail(file.GetError());
                file.Rewind();
                CFixedWidthRecordReader reader(file, length);
                Write(CString::Sprintf("\r\nImporting from file %s...\r\n", strFileName));
                Write(CString::Sprintf("File Size %d bytes\r\n", static_cast<long>(file.GetSize())));
                Write(".");
                while (reader.Next(record)) {
                    ++m_nRead;
                    if (!ImportRecord(record)) return false;
                    Progress();
                }
            }
            // A file that could not be read to its end changes nothing.
            if (!file.GetError().IsEmpty()) return Fail(file.GetError());
            // The members still queued go in before the run is recorded.
            if (!m_participants->FlushDeferredInserts()) {
                RegistryRefused(m_nRead);
                return false;
            }
            return true;
        }();
    } catch (CException* e) {
        CString text;
        e->GetErrorMessage(text);
        e->Delete();
        ok = Fatal(m_nRead, text.Left(254));
    } catch (const std::bad_alloc&) {
        ok = Fatal(m_nRead, "Memory Error");
    }

    if (ok) {
        Write("\r\n\r\n");
        Write(m_nBad == 0 ? "Import Completed:\r\n" : "Import Cancelled:\r\n");
        if (!m_bDelimited) Write(CString::Sprintf("    Est. Records: %d\r\n", m_nEstimated));
        Write(CString::Sprintf("    Records Read: %d\r\n", m_nRead));
        Write(CString::Sprintf("     New Records: %d\r\n", m_nNew));
        Write(CString::Sprintf(" Updated Records: %d\r\n", m_nUpdated));
        Write(CString::Sprintf("     Bad Records: %d\r\n", m_nBad));
        if (m_nBad > 0) {
            Write("The file has bad records: nothing was imported.\r\n");
            ok = false;
        }
    }
    // A write after the records that the database ended to break a
    // deadlock: imported again (Run), as one of a record.
    const auto writeFailed = [&](const CString& message) {
        if (m_pDatabase->IsTransactionLost()) m_nLostAt = m_nCurrentRecord;
        else Write(message);
        ok = false;
    };
    // The template's last run is the time of this import, stored with it.
    if (ok && !templates.SetLastRunOf(m_template.GetID(), COleDateTime::GetCurrentTime()))
        writeFailed(CString::Sprintf("Could not record the run of the template: nothing was imported.\r\n\tError: %s\r\n",
                                     templates.GetLastError()));
    CQBSports sports(m_pDatabase);
    if (ok && !sports.MarkQBSportsChanged(QBChangeOf::Participant, m_updatedIDs))
        writeFailed(CString::Sprintf("Could not mark the sports changed: nothing was imported.\r\n\tError: %s\r\n",
                                     sports.GetLastError()));
    if (ok && !transaction.Commit()) {
        Write("Could not commit the import: nothing was imported.\r\n");
        ok = false;
    }
    transaction.Rollback();
    m_participants.reset();
    m_titles.reset();
    m_categories.reset();
    return ok;
}

}  // namespace

bool ExtractTemplateField(CString& out, CString record, CString start, CString length, CString format,
                          CString useDefault, CString defaultValue, int conversion) {
    CVkFieldSpec layout;
    layout[VK_PART_START] = start;
    layout[VK_PART_LENGTH] = length;
    layout[VK_PART_FORMAT] = format;
    layout[VK_PART_DEFAULT] = defaultValue;
    layout[VK_PART_USE_DEFAULT] = useDefault;
    CString raw;
    if (!RawFieldValue(raw, record, PlaceOf(layout))) return false;
    out = useDefault == "1" ? raw : ConvertFieldValue(raw, format, conversion);
    return true;
}

void SplitLastFirstMI(CString strValue, bool bDotted, CString& strLast, CString& strFirst, CString& strMI) {
    if (bDotted && strValue.GetLength() > 0 && strValue[strValue.GetLength() - 1] == '.')
        strValue = strValue.Left(strValue.GetLength() - 1);
    const int comma = strValue.Find(',');
    strFirst.Empty();
    strMI.Empty();
    if (comma < 0) {
        strLast = strValue;
        return;
    }
    strLast = strValue.Left(comma);
    const int firstStart = comma + 2;
    int end = strValue.GetLength();
    const int lastChar = LastCharacterStart(strValue);
    // "First M": a blank before the last character, after a first name.
    if (lastChar - 1 > firstStart && strValue[lastChar - 1] == ' ') {
        strMI = strValue.Mid(lastChar);
        end = lastChar - 1;
    }
    // Without a middle initial the exported forms end "First ." and
    // "First ": the blank is no part of the name.
    strFirst = strValue.Mid(firstStart, end - firstStart);
    strFirst.Trim();
}

void SplitCityStateZip(const CString& strValue, CString& strCity, CString& strState, CString& strZip) {
    const int comma = strValue.Find(',');
    strState.Empty();
    strZip.Empty();
    if (comma < 0) {
        strCity = strValue;
        return;
    }
    strCity = strValue.Left(comma);
    // The zip is all that follows the blank after the state, a blank of
    // its own included ("L1A 3V5"), as the export writes it.
    const auto takeZip = [&](int from) {
        strZip = strValue.Mid(from);
        strZip.Trim(' ');
        strZip.Remove('-');
    };
    const int length = strValue.GetLength();
    if (comma + 1 < length && strValue[comma + 1] == ' ') {
        // The export's "City, St Zip": a state of any length up to the
        // next blank, and none at all when a second blank follows at once.
        const int stateStart = comma + 2;
        int stateEnd = strValue.Find(' ', stateStart);
        if (stateEnd < 0) stateEnd = length;
        strState = strValue.Mid(stateStart, stateEnd - stateStart);
        if (stateEnd < length) takeZip(stateEnd + 1);
        return;
    }
    // No blank after the comma: the two characters after the one that
    // follows it, and the zip after the next blank.
    const std::string_view afterComma = std::string_view(strValue.str()).substr(static_cast<size_t>(comma));
    strState = Utf8Mid(afterComma, 2, 2);
    const int stateEnd = comma + Utf8Mid(afterComma, 0, 4).GetLength();
    const int blank = strValue.Find(' ', stateEnd);
    if (blank >= 0) takeZip(blank + 1);
}

void VkSetImportRetryBudgetForTesting(std::chrono::milliseconds budget) { g_retryBudget = budget; }

void VkSetImportWaitForTesting(std::chrono::seconds wait) { g_importWait = wait; }

bool ImportParticipants(CString strTemplateName, CString strFileName, std::ostream& out, int nProgressLine) {
    CParticipantImport run(out, nProgressLine);
    return run.Run(strTemplateName, strFileName);
}

bool ImportParticipants(CString strTemplateName, CString strFileName) {
    return ImportParticipants(strTemplateName, strFileName, std::cout);
}
