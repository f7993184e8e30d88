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

#include "platform/CString.h"
#include "impexp/MemberText.h"

// The largest member file the import reads.
constexpr long long kMaxMemberFileBytes = 256LL << 20;

// Reads the bytes of a member file: a regular file (not a folder, a device
// or a pipe) of at most kMaxMemberFileBytes. False with the reason in error
// (a whole message) when it cannot be read.
bool ReadMemberFile(const CString& path, std::string& bytes, CString& error);

// Text for the record readers, a piece at a time.
class CMemberTextSource {
public:
    virtual ~CMemberTextSource() = default;
    // Appends the next piece of the text to out; false at its end (or when
    // it cannot be read further).
    virtual bool ReadMore(std::string& out) = 0;
};

// The text of a member file (MemberText.h), decoded a piece at a time as it
// is read: a file of any size is held a piece at a time, never whole. The
// same checks as ReadMemberFile; Open reads the file through once to learn
// its encoding.
class CMemberFileText : public CMemberTextSource {
public:
    CMemberFileText() = default;
    ~CMemberFileText() override;
    CMemberFileText(const CMemberFileText&) = delete;
    CMemberFileText& operator=(const CMemberFileText&) = delete;

    // False with the reason in error (a whole message) when the file cannot
    // be read.
    bool Open(const CString& path, CString& error);
    // The size of the file in bytes, as Open read it.
    long long GetSize() const { return m_nSize; }
    // Back to the start of the text.
    void Rewind();
    bool ReadMore(std::string& out) override;
    // Why the text ended before the end of the file (a read error, a file
    // changed since Open); empty when it did not.
    const CString& GetError() const { return m_strError; }

private:
    // Reads up to size bytes at offset; -1 on an error (m_strError set).
    long ReadAt(long long offset, char* buffer, size_t size);

    int m_fd = -1;
    CString m_strPath;
    long long m_nSize = 0;
    bool m_bUtf8 = true;
    long long m_nOffset = 0;
    CUtf8Check m_check;
    CString m_strError;
};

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

// The text a reader works on: the whole text, or the part of a source that
// is not read yet.
class CMemberTextBuffer {
protected:
    explicit CMemberTextBuffer(CString text) : m_text(std::move(text.str())) {}
    explicit CMemberTextBuffer(CMemberTextSource& source) : m_pSource(&source) {}
    // At least n bytes from m_pos on, or as many as the text still has;
    // false when it has fewer.
    bool Have(size_t n) { return m_pos + n <= m_text.size() || Refill(n); }
    bool Refill(size_t n);

    std::string m_text;
    size_t m_pos = 0;

private:
    CMemberTextSource* m_pSource = nullptr;
    bool m_bEnded = false;
};

class CDelimitedRecordReader : private CMemberTextBuffer {
public:
    CDelimitedRecordReader(CString text, CString delimiter);
    // The text of the source, read as the records are.
    CDelimitedRecordReader(CMemberTextSource& source, CString delimiter);
    // The next record; false at the end of the text.
    bool Next(CMemberRecord& record);

private:
    std::string m_delimiter;
    int m_line = 1;
};

class CFixedWidthRecordReader : private CMemberTextBuffer {
public:
    CFixedWidthRecordReader(CString text, int nRecordLength);
    // The text of the source, read as the records are.
    CFixedWidthRecordReader(CMemberTextSource& source, int nRecordLength);
    // The next record; false at the end of the text.
    bool Next(CMemberRecord& record);
    // The number of records of the whole text (a record of the wrong length
    // counted as one); for a reader over a text, before any Next.
    int CountRecords() const;
    // The same for the text of a source, read through.
    static int CountRecords(CMemberTextSource& source, int nRecordLength);

private:
    // Past the line end at m_pos (LF, CRLF or CR).
    void SkipLineEnd();

    int m_nRecordLength;
    // Inside a line: the records read from it so far.
    bool m_bInLine = false;
    int m_nInLine = 0;
    int m_line = 0;
};
