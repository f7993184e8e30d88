// The fixed-width layout of the export: the fields of an export template,
// the check that they fit the record, and a record assembled in characters
// and written in windows-1252, one byte per character, so that every field
// keeps its width in bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/CString.h"

// The longest record an export template may describe.
inline constexpr long kMaxExportRecordLength = 497;

// One exported field: a column of the members' table and where its value
// goes in the record.
class CMemberTemplateField {
public:
    CMemberTemplateField(CString strFieldName, int nStart, int nLength, CString strFormat, CString strDefault)
        : m_strFieldName(std::move(strFieldName)), m_nStart(nStart), m_nLength(nLength),
          m_strFormat(std::move(strFormat)), m_strDefault(std::move(strDefault)) {}
    CString GetFieldName() const { return m_strFieldName; }

    CString m_strFieldName;
    // 1-based first character; 0 when the field is not in the record.
    int m_nStart;
    int m_nLength;
    CString m_strFormat;
    CString m_strDefault;
};

// A field from its template value "start|length|format|default" (start and
// length read as atoi reads them). A value that begins with "0" is a field
// that is not in the record.
CMemberTemplateField ParseMemberTemplateField(const CString& strName, const CString& strValue);

// Empty when every field of the record lies inside it; otherwise the
// message that refuses the layout, ending "\r\n".
CString CheckExportLayout(long nRecordLength, const std::vector<CMemberTemplateField>& fields);

// One record: nLength blanks, fields written over them.
class CFixedWidthRecord {
public:
    explicit CFixedWidthRecord(int nLength);
    // Writes the value (UTF-8) from the 1-based character nStart on, cut to
    // nLength characters and to the end of the record.
    void Place(int nStart, int nLength, const CString& strValue);
    // The record in windows-1252 followed by "\r\n"; the characters that
    // have no windows-1252 form are written as '?' and counted into lost.
    std::string Windows1252Line(long* lost = nullptr) const;

private:
    std::vector<CString> m_chars;  // one UTF-8 character each
};
