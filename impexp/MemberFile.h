// Records of a member file, from its decoded text (MemberText.h).
//
// A line ends at LF, CRLF or a lone CR.
//
// Delimited files: one record a line; fields separated by the template's
// delimiter (one or more characters). A field that begins with a double
// quote is quoted: delimiters, line breaks and doubled quotes ("") inside it
// are part of its value. Quotes inside an unquoted field are kept as they
// are. Lines that are empty are no records.
//
// Fixed-width files: records of the template's record length (in
// characters), with or without line ends between them. Every non-empty line
// holds one record or several back to back (a file without line ends is one
// line); a line whose length is not a whole number of records ends in a
// record of the wrong length, which is read with its error.
//
// A record that holds a NUL character (a file in UTF-16, say) is read with
// its error.
#pragma once

#include <string>
#include <vector>

#include "CString.h"

// The largest member file the import reads (it holds the file whole).
constexpr long long kMaxMemberFileBytes = 256LL << 20;

// Reads the bytes of a member file: a regular file (not a folder, a device
// or a pipe) of at most kMaxMemberFileBytes. False with the reason in error
// (a whole message) when it cannot be read.
bool ReadMemberFile(const CString& path, std::string& bytes, CString& error);

struct CMemberRecord {
    // The line of the file where the record begins (counted from 1).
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
    // The number of records the text holds (a record of the wrong length
    // counted as one).
    int CountRecords() const;

private:
    std::string m_text;
    int m_nRecordLength;
    // The line being read: its end, where the next line begins, and the
    // records read from it so far; m_lineEnd is npos between lines.
    size_t m_pos = 0;
    size_t m_lineEnd = std::string::npos;
    size_t m_nextLine = 0;
    int m_nInLine = 0;
    int m_line = 0;
};
