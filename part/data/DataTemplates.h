// Data templates: how a member file is laid out, for the import (and the
// export templates the products keep beside them). data_templates holds one
// row per template; data_participant_templates its field layout, one text
// per participant field, "start|length|format|default".
//
// A start is the field's first character (fixed-width records) or its
// field number (delimited records), counted from 1; "0" means the field is
// not in the file. A field that is not in the file but has a default takes
// that default for every record: its use-default part reads "1". The parts
// have no escape for "|", and a value is read with trailing blanks trimmed.
#pragma once

#include <array>
#include <functional>

#include "dbcore/VkTable.h"

class CDataTemplate : public CObject {
public:
    CDataTemplate() : last_run(COleDateTime::GetCurrentTime()) {}

    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, data_template_name, DataTemplateName, "")
    // "Member" is the only type with a field layout.
    VK_COLUMN(CString, data_template_type, DataTemplateType, "")
    VK_COLUMN(COleDateTime, last_run, LastRun, COleDateTime())
    VK_COLUMN(bool, export_, Export, false)
    // The import first takes the eligibility of its product away from the
    // members of category_id (0: from every member).
    VK_COLUMN(bool, category_check, CategoryCheck, false)
    VK_COLUMN(long, category_id, CategoryID, -1)
    // Product code of the program that saved the template ("Q", "L", "T", "B").
    VK_COLUMN(CString, created_by, CreatedBy, "")
    // Delimited records (one a line) rather than fixed-width ones.
    VK_COLUMN(bool, delimited, Delimited, false)
    VK_COLUMN(CString, delimiter, Delimiter, ",")

public:
    // One line per problem, each ending "\r\n"; empty when the row is valid.
    CString Validate() const;
    bool IsValid() const { return Validate().IsEmpty(); }

    static const CVkColumns<CDataTemplate>& Columns();
};

// The participant fields of a layout, in column order (the order in which
// the template editor lists them): X(column, field name). The field names
// make the accessors of CDataParticipantTemplate: GetMemberIDStart,
// SetCommentsFormat, GetBexmoraUseDefault, ...
#define VK_LAYOUT_FIELDS(X)                                                                                    \
    X(member_id, MemberID)                                                                                     \
    X(card_number, CardNumber) X(last_name, LastName) X(mi, MI) X(first_name, FirstName) X(title, Title)       \
    X(gender, Gender) X(date_of_birth, DateOfBirth) X(address_line_1, AddressLine1)                            \
    X(address_line_2, AddressLine2) X(city, City) X(state, State) X(zip, Zip) X(home_area_code, HomeAreaCode)  \
    X(home_phone, HomePhone) X(work_area_code, WorkAreaCode) X(work_phone, WorkPhone)                          \
    X(mobile_area_code, MobileAreaCode) X(mobile_phone, MobilePhone) X(fax_area_code, FaxAreaCode) X(fax, Fax) \
    X(email_address, EmailAddress) X(emergency_name, EmergencyName) X(emergency_area_code, EmergencyAreaCode)  \
    X(emergency_phone, EmergencyPhone) X(job_title, JobTitle) X(mail_code, MailCode) X(category, Category)     \
    X(sub_category, SubCategory) X(start_date, StartDate) X(end_date, EndDate) X(comments, Comments)           \
    X(quorbell, Quorbell) X(lindqor, Lindqor) X(bexmora, Bexmora)

enum VkLayoutField {
#define VK_LAYOUT_ENUM(column, Name) VK_FIELD_##Name,
    VK_LAYOUT_FIELDS(VK_LAYOUT_ENUM)
#undef VK_LAYOUT_ENUM
    VK_FIELD_COUNT
};
static_assert(VK_FIELD_COUNT == 35, "a layout has 35 participant fields");

// The five parts of a layout field: the four stored ones and the
// use-default flag derived from them.
enum VkFieldPart { VK_PART_START, VK_PART_LENGTH, VK_PART_FORMAT, VK_PART_DEFAULT, VK_PART_USE_DEFAULT, VK_PART_COUNT };
using CVkFieldSpec = std::array<CString, VK_PART_COUNT>;

class CDataParticipantTemplate : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(long, data_template_id, DataTemplateID, -1)
    // Characters per record of a fixed-width file.
    VK_COLUMN(long, record_length, RecordLength, 0)

public:
    CDataParticipantTemplate();

    // The column of a field ("member_id" for VK_FIELD_MemberID); nullptr
    // for an index out of range.
    static const char* FieldColumn(int nField);
    // The field of a column name, or -1.
    static int FieldOfColumn(const CString& strColumn);

    // The parts of a field by index (no range check).
    const CVkFieldSpec& GetField(int nField) const { return m_fields[static_cast<size_t>(nField)]; }
    CString GetFieldPart(int nField, int nPart) const { return GetField(nField)[static_cast<size_t>(nPart)]; }
    void SetFieldPart(int nField, int nPart, CString value) {
        m_fields[static_cast<size_t>(nField)][static_cast<size_t>(nPart)] = std::move(value);
    }
    // The stored text of a field: "start|length|format|default".
    CString GetFieldValue(int nField) const;

#define VK_LAYOUT_ACCESSORS(column, Name)                                                                      \
    CString Get##Name##Start() const { return GetFieldPart(VK_FIELD_##Name, VK_PART_START); }                  \
    CString Get##Name##Length() const { return GetFieldPart(VK_FIELD_##Name, VK_PART_LENGTH); }                \
    CString Get##Name##Format() const { return GetFieldPart(VK_FIELD_##Name, VK_PART_FORMAT); }                \
    CString Get##Name##Default() const { return GetFieldPart(VK_FIELD_##Name, VK_PART_DEFAULT); }              \
    CString Get##Name##UseDefault() const { return GetFieldPart(VK_FIELD_##Name, VK_PART_USE_DEFAULT); }       \
    void Set##Name##Start(CString v) { SetFieldPart(VK_FIELD_##Name, VK_PART_START, std::move(v)); }           \
    void Set##Name##Length(CString v) { SetFieldPart(VK_FIELD_##Name, VK_PART_LENGTH, std::move(v)); }         \
    void Set##Name##Format(CString v) { SetFieldPart(VK_FIELD_##Name, VK_PART_FORMAT, std::move(v)); }         \
    void Set##Name##Default(CString v) { SetFieldPart(VK_FIELD_##Name, VK_PART_DEFAULT, std::move(v)); }       \
    void Set##Name##UseDefault(CString v) { SetFieldPart(VK_FIELD_##Name, VK_PART_USE_DEFAULT, std::move(v)); }
    VK_LAYOUT_FIELDS(VK_LAYOUT_ACCESSORS)
#undef VK_LAYOUT_ACCESSORS

    static const CVkColumns<CDataParticipantTemplate>& Columns();

private:
    std::array<CVkFieldSpec, VK_FIELD_COUNT> m_fields;
};

class CDataTemplates : public CVkTable<CDataTemplate> {
public:
    explicit CDataTemplates(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    // The template of exactly that name (the name is a quoted literal).
    int SelectByName(CString strName, CString strColumns);
    // The templates this product created (created_by 'Q').
    int GetDataTemplatesCreatedByQB(CString strColumns, CString strOrder);
    // The same, by name.
    int ListQBTemplatesByName(CString strColumns);
    // Takes the template under lock, then deletes its layout rows and the
    // template, in one transaction (the caller's, when one is open on the
    // connection): an editor's save of it waits and finds it gone, or ends
    // first and its layout row goes with the template.
    bool Delete(long lID);
    // Update of everything but last_run (of the columns include accepts,
    // when given): a template keeps the time of its last import however
    // often it is edited.
    bool UpdateKeepingLastRun(CDataTemplate* pRow, const std::function<bool(const char*)>& include = {});
    // Stamps the template's last_run (the import, when a run succeeds).
    bool SetLastRunOf(long lID, const COleDateTime& when);

protected:
    const char* TableName() const override { return "data_templates"; }
    const char* Noun() const override { return "data template"; }
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    const char* RowNoun() const override { return "template"; }
    CString UniquenessErrors(const CDataTemplate& row, bool bUpdate) override;
};

// The layout rows; only the template editor writes them (AddLayout,
// UpdateLayout), each field as its stored text "start|length|format|default".
class CDataParticipantTemplates : public CVkReadOnlyTable<CDataParticipantTemplate> {
public:
    explicit CDataParticipantTemplates(CDatabase* pDatabase = nullptr) : CVkReadOnlyTable(pDatabase) {}

    int SelectByDataTemplateID(long lDataTemplateID, CString strColumns, CString strOrder);

    // Stores a new layout row (data_template_id, record_length and every
    // field); the new id, or -1 with the reason in GetLastError.
    long AddLayout(const CDataParticipantTemplate& row);
    // Rewrites the stored layout row of the row's id: every column, or only
    // record_length and the field columns that include accepts (nothing at
    // all when it accepts none of them).
    bool UpdateLayout(const CDataParticipantTemplate& row, const std::function<bool(const char*)>& include = {});
    // The first step of the template editor's save of a layout it read
    // earlier, inside the save's transaction: reads the template's layout
    // row under lock and compares it, every field included, with loaded,
    // the row as the editor read it or as its last save wrote it (nullptr:
    // the template had none). False with kChangedByAnotherUserText when
    // the stored one differs (a layout row gone or added since included),
    // with the database's text when it cannot be read (IsLastErrorRowStale
    // tells the two apart). True leaves the stored row, when there is one,
    // loaded (GetAt(0)).
    bool StoredLayoutUnchanged(long lDataTemplateID, const CDataParticipantTemplate* pLoaded);

    // The five parts of a stored field text: start, length, format and
    // default (a missing part is empty), and the use-default flag: "1" when
    // the start is exactly "0" and the default is not empty, else "0".
    static CVkFieldSpec SplitFieldSpec(const CString& strValue);

protected:
    const char* TableName() const override { return "data_participant_templates"; }
    const char* Noun() const override { return "data participant template"; }
    // Every column in table order: the three numbers, then the fields.
    CString DefaultColumns() const override;
    void StoreOtherColumn(CDataParticipantTemplate& row, const CString& name, const CDynamicField& field) override;
};
