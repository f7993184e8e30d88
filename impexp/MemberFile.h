// Records of a member file, from its decoded text (MemberText.h).
//
// Delimited files: one record a line (LF or CRLF); fields separated by the
// template's delimiter (one or more characters). A field that begins with a
// double quote is quoted: delimiters, line breaks and doubled quotes ("")
// inside it are part of its value. Quotes inside an unquoted field are kept
// as they are. Lines that are empty are no records.
//
// Fixed-width files: when the file has line ends, every non-empty line is a
// record (its line end not counted); otherwise the records follow each other
// without separators, record-length characters each (the last one may be
// shorter).
#pragma once

#include <string>
#include <vector>

#include "CString.h"

struct CMemberRecord {
    // The line of the file where the record begins (counted from 1); for a
    // fixed-width file without line ends, the record's number.
    int nLine = 0;
    // Fixed-width: the record's text.
    CString strText;
    // Delimited: the fields.
    std::vector<CString> fields;
    // Why the record could not be read; empty when it was read whole.
    CString strError;
};

class CDelimitedRecordReader {
public:
    CDelimitedRecordReader(CString text, CString delimiter);
    // The next record; false at the end of the text.
    bool Next(CMemberRecord& record);

private:
    std::string m_text;
    std::string m_delimiter;
    size_t m_pos = 0;
    int m_line = 1;
};

class CFixedWidthRecordReader {
public:
    CFixedWidthRecordReader(CString text, int nRecordLength);
    // The next record; false at the end of the text.
    bool Next(CMemberRecord& record);
    // The number of records the text holds.
    int CountRecords() const;
    bool IsByLines() const { return m_bLines; }

private:
    std::string m_text;
    int m_nRecordLength;
    bool m_bLines;
    size_t m_pos = 0;
    int m_line = 0;
};
