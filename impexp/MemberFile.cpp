/*
 * Turns a member file on disk into records. Opening checks the file's kind and size;
 * CMemberFileText::Open then reads it through once to settle the encoding, and ReadMore hands the
 * text out as UTF-8 pieces. Both record readers sit on CMemberTextBuffer, where Have pulls pieces
 * through Refill when m_text runs short. Any Have may drop consumed text and reset m_pos, so
 * positions and views must be taken after it. A bad record comes back with strError set, but a
 * failing source merely looks like the end of the text, so GetError has to be asked after the last
 * Next.
 */
#include "impexp/MemberFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "impexp/MemberText.h"

namespace {

// The end of the line that starts at pos, and where the next one begins
// (past its LF, CRLF or CR).
size_t LineEnd(const std::string& text, size_t pos, size_t& next) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
        next = text.size();
        return text.size();
    }
    // For "a\r\nb" from 0 the end is 1 and next is 3. A CR that is last in text counts as a lone
    // CR, so callers must have the byte after it loaded, or a CRLF split between two pieces would
    // count as two line ends.
    next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return end;
}

bool HoldsNul(const CString& text) { return text.str().find('\0') != std::string::npos; }

const char* const kNulError = "The record holds a NUL character.";

CString MemberFileTooLarge(const CString& path) {
    return CString::Sprintf("Import file '%s' is too large: at most %lld bytes are read.\r\n", path, kMaxMemberFileBytes);
}

// A text given whole, as a source.
class CMemberWholeText : public CMemberTextSource {
public:
    // Keeps only a view: the text must outlive this source and stay unchanged.
    explicit CMemberWholeText(std::string_view text) : m_text(text) {}
    bool ReadMore(std::string& out) override {
        if (m_bRead) return false;
        m_bRead = true;
        out.append(m_text);
        return true;
    }

private:
    std::string_view m_text;
    bool m_bRead = false;
};

}  // namespace

namespace {

// Opens a member file for reading: a regular file of at most
// kMaxMemberFileBytes. -1 with the message in error when it is not one.
int OpenMemberFile(const CString& path, long long& size, CString& error) {
    // Non-blocking: opening a pipe must not wait for a writer.
    const int fd = open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = CString::Sprintf("Could not open import file '%s'", path);
        return -1;
    }
    struct stat st {};
    // Asked of the open descriptor, not the path, so the checks hold for the very file that will
    // be read.
    if (fstat(fd, &st) != 0) {
        error = CString::Sprintf("Could not read import file '%s'\r\n\tError: %s\r\n", path, std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        error = CString::Sprintf("Import file '%s' is not a regular file.\r\n", path);
    } else if (st.st_size > kMaxMemberFileBytes) {
        error = MemberFileTooLarge(path);
    } else {
        // Size is set only on success, and from here the caller owns the descriptor.
        size = st.st_size;
        return fd;
    }
    close(fd);
    return -1;
}

// Reads what there is up to size bytes; -1 on an error.
long ReadFully(int fd, char* buffer, size_t size) {
    // read may return fewer bytes than asked, so it is repeated until the buffer is full. A result
    // below size therefore means the end of the file was reached, and 0 means nothing was left.
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<long>(got);
}

constexpr size_t kMemberFilePiece = 64 * 1024;

}  // namespace

bool ReadMemberFile(const CString& path, std::string& bytes, CString& error) {
    bytes.clear();
    long long size = 0;
    const int fd = OpenMemberFile(path, size, error);
    if (fd < 0) return false;
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    // The size is only a hint for the allocation; the loop runs until a read gives 0 bytes.
    bytes.reserve(static_cast<size_t>(size));
    char chunk[kMemberFilePiece];
    for (;;) {
        const long n = ReadFully(fd, chunk, sizeof chunk);
        if (n < 0) {
            error = CString::Sprintf("Could not read import file '%s'\r\n\tError: %s\r\n", path, std::strerror(errno));
            bytes.clear();
            return false;
        }
        if (n == 0) return true;
        // A file that grows while it is read is held to the same limit.
        if (static_cast<long long>(bytes.size()) + n > kMaxMemberFileBytes) {
            error = MemberFileTooLarge(path);
            bytes.clear();
            return false;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

CMemberFileText::~CMemberFileText() {
    if (m_fd >= 0) close(m_fd);
}

long CMemberFileText::ReadAt(long long offset, char* buffer, size_t size) {
    // Every read seeks first, so Open's pass and ReadMore share the descriptor without relying on
    // where the other left it.
    if (lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
        m_strError = CString::Sprintf("Could not read import file '%s'\r\n\tError: %s\r\n", m_strPath, std::strerror(errno));
        return -1;
    }
    const long n = ReadFully(m_fd, buffer, size);
    if (n < 0)
        m_strError = CString::Sprintf("Could not read import file '%s'\r\n\tError: %s\r\n", m_strPath, std::strerror(errno));
    return n;
}

bool CMemberFileText::Open(const CString& path, CString& error) {
    if (m_fd >= 0) close(m_fd);
    m_strPath = path;
    m_strError.Empty();
    m_nSize = 0;
    m_fd = OpenMemberFile(path, m_nSize, error);
    if (m_fd < 0) return false;
    // The encoding is the whole file's: UTF-8 when every byte is, else
    // windows-1252.
    CUtf8Check check;
    std::string piece(kMemberFilePiece, '\0');
    long long total = 0;
    for (;;) {
        const long n = ReadAt(total, piece.data(), piece.size());
        if (n < 0) {
            error = m_strError;
            return false;
        }
        if (n == 0) break;
        total += n;
        // A file that grows while it is read is held to the same limit.
        if (total > kMaxMemberFileBytes) {
            error = MemberFileTooLarge(path);
            return false;
        }
        check.Feed(std::string_view(piece.data(), static_cast<size_t>(n)));
    }
    // The count of bytes really read replaces the size found at opening. ReadMore stops there, so
    // bytes added to the file later are not read.
    m_nSize = total;
    m_bUtf8 = check.Finish();
    Rewind();
    return true;
}

// The UTF-8 check starts afresh because ReadMore feeds it from the first byte again, and a kept
// error would make ReadMore refuse at once.
void CMemberFileText::Rewind() {
    m_nOffset = 0;
    m_check = CUtf8Check();
    m_strError.Empty();
}

bool CMemberFileText::ReadMore(std::string& out) {
    if (m_fd < 0 || !m_strError.IsEmpty() || m_nOffset >= m_nSize) return false;
    // The last piece is cut to what remains: 100000 bytes are read as 65536 and then 34464.
    std::string piece(static_cast<size_t>(std::min<long long>(kMemberFilePiece, m_nSize - m_nOffset)), '\0');
    const long n = ReadAt(m_nOffset, piece.data(), piece.size());
    if (n < 0) return false;
    // No bytes before m_nSize is reached means the file has become shorter since Open.
    if (n == 0) {
        m_strError = CString::Sprintf("Import file '%s' changed while it was read.\r\n", m_strPath);
        return false;
    }
    piece.resize(static_cast<size_t>(n));
    // Taken before m_nOffset moves on, since a byte order mark is dropped only at the very start
    // of the file.
    const bool first = m_nOffset == 0;
    m_nOffset += n;
    if (!m_bUtf8) {
        // In windows-1252 each byte is a character, so a piece can be converted alone. A UTF-8
        // piece may end inside a character, whose remaining bytes the next piece appends.
        out += Windows1252ToUtf8(piece);
        return true;
    }
    // Text that Open found to be UTF-8 must still be.
    if (!m_check.Feed(piece) || (m_nOffset == m_nSize && !m_check.Finish())) {
        m_strError = CString::Sprintf("Import file '%s' changed while it was read.\r\n", m_strPath);
        return false;
    }
    const size_t skip = first && piece.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    out.append(piece, skip, std::string::npos);
    return true;
}

// A reader over a whole text has no source and returns here with m_text untouched, which
// CountRecords() relies on. With a source, the unread rest moves to the front. The loop is needed
// because one piece may be too short, or add nothing when it is just a byte order mark.
bool CMemberTextBuffer::Refill(size_t n) {
    if (m_bEnded || !m_pSource) return false;
    // What was read is dropped before more is added.
    m_text.erase(0, m_pos);
    m_pos = 0;
    while (m_text.size() < n) {
        if (!m_pSource->ReadMore(m_text)) {
            m_bEnded = true;
            return false;
        }
    }
    return true;
}

CDelimitedRecordReader::CDelimitedRecordReader(CString text, CString delimiter)
    : CMemberTextBuffer(std::move(text)), m_delimiter(std::move(delimiter.str())) {}

// The source is kept by pointer and must outlive the reader.
CDelimitedRecordReader::CDelimitedRecordReader(CMemberTextSource& source, CString delimiter)
    : CMemberTextBuffer(source), m_delimiter(std::move(delimiter.str())) {}

bool CDelimitedRecordReader::Next(CMemberRecord& record) {
    const size_t dlen = m_delimiter.size();
    // What one step looks at: a delimiter, or a character and the next
    // (a doubled quote, CRLF).
    const size_t ahead = std::max<size_t>(dlen, 2);
    while (Have(1)) {
        record.nLine = m_line;
        record.fields.clear();
        record.strError.Empty();
        record.strText.Empty();
        std::string field;
        bool bFieldStart = true;
        bool bInQuotes = false;
        bool bQuotedAny = false;
        // Near the end Have(ahead) is false while characters remain; the second test lets those be
        // read too.
        while (Have(ahead) || m_pos < m_text.size()) {
            const size_t size = m_text.size();
            const char c = m_text[m_pos];
            if (bInQuotes) {
                if (c == '"') {
                    // A doubled quote stands for one: "a""b" gives a"b. Any other quote closes the
                    // quoted part, and text after it up to the delimiter is still added to the
                    // field.
                    if (m_pos + 1 < size && m_text[m_pos + 1] == '"') {
                        field += '"';
                        m_pos += 2;
                    } else {
                        bInQuotes = false;
                        ++m_pos;
                    }
                    continue;
                }
                // A line break inside the value: CRLF counts once.
                if (c == '\n' || (c == '\r' && (m_pos + 1 == size || m_text[m_pos + 1] != '\n'))) ++m_line;
                field += c;
                ++m_pos;
                continue;
            }
            if (bFieldStart && c == '"') {
                bInQuotes = bQuotedAny = true;
                bFieldStart = false;
                ++m_pos;
                continue;
            }
            // Tested only outside quotes. An empty delimiter matches nothing, which makes the line
            // a single field.
            if (dlen > 0 && m_text.compare(m_pos, dlen, m_delimiter) == 0) {
                record.fields.emplace_back(std::move(field));
                field.clear();
                bFieldStart = true;
                m_pos += dlen;
                continue;
            }
            if (c == '\r' || c == '\n') {
                // The position goes in by value and comes back through the reference, so m_pos can
                // serve as both.
                LineEnd(m_text, m_pos, m_pos);
                ++m_line;
                break;
            }
            field += c;
            bFieldStart = false;
            ++m_pos;
        }
        // The open quote has swallowed the rest of the text, so this is the last record; nLine
        // still names the line where it began.
        if (bInQuotes) record.strError = "A quoted field has no closing quote.";
        // An empty line is no record.
        if (record.fields.empty() && field.empty() && !bQuotedAny) continue;
        // The last field has no delimiter after it. "a,b," with a comma gives three fields, the
        // third empty, and a line of just "" gives one empty field.
        record.fields.emplace_back(std::move(field));
        if (record.strError.IsEmpty())
            for (const CString& f : record.fields)
                if (HoldsNul(f)) record.strError = kNulError;
        return true;
    }
    return false;
}

CFixedWidthRecordReader::CFixedWidthRecordReader(CString text, int nRecordLength)
    : CMemberTextBuffer(std::move(text)), m_nRecordLength(nRecordLength) {}

CFixedWidthRecordReader::CFixedWidthRecordReader(CMemberTextSource& source, int nRecordLength)
    : CMemberTextBuffer(source), m_nRecordLength(nRecordLength) {}

void CFixedWidthRecordReader::SkipLineEnd() {
    // Loads the byte after a CR so that CRLF is taken as one line end. Have may move m_pos, so it
    // is read afterwards.
    Have(2);
    size_t next = m_pos;
    LineEnd(m_text, m_pos, next);
    m_pos = next;
}

bool CFixedWidthRecordReader::Next(CMemberRecord& record) {
    record.fields.clear();
    record.strError.Empty();
    // A negative length would also wrap in the size_t cast below.
    if (m_nRecordLength < 1) return false;
    // A record is at most four bytes a character, and the line end after it
    // is looked at.
    const size_t most = 4 * static_cast<size_t>(m_nRecordLength) + 2;
    for (;;) {
        // The result is not needed: fewer bytes just mean the text is ending. For a record length
        // of 10 this asks for 42 bytes.
        Have(most);
        const bool atEnd = m_pos >= m_text.size();
        const bool atLineEnd = !atEnd && (m_text[m_pos] == '\r' || m_text[m_pos] == '\n');
        if (!m_bInLine) {
            if (atEnd) return false;
            ++m_line;
            m_nInLine = 0;
            if (atLineEnd) {
                // An empty line.
                SkipLineEnd();
                continue;
            }
            m_bInLine = true;
        } else if (atEnd || atLineEnd) {
            // The line is read: on to the next.
            if (atLineEnd) SkipLineEnd();
            // The line is left without giving a record, so one whose length is an exact multiple
            // has no empty record at its end.
            m_bInLine = false;
            continue;
        }
        break;
    }
    // Cut at the line end so that a short record never runs into the next line. With length 10, a
    // line of 25 characters gives records of 10, 10 and 5, the last with the error "5 characters
    // after 2 records".
    const std::string_view rest = std::string_view(m_text).substr(m_pos);
    record.strText = Utf8Mid(rest.substr(0, rest.find_first_of("\r\n")), 0, m_nRecordLength);
    // m_pos counts bytes, whereas the length check below counts characters.
    m_pos += static_cast<size_t>(record.strText.GetLength());
    ++m_nInLine;
    record.nLine = m_line;
    const int length = Utf8Length(record.strText.str());
    if (HoldsNul(record.strText)) {
        record.strError = kNulError;
    } else if (length != m_nRecordLength) {
        record.strError =
            m_nInLine == 1
                ? CString::Sprintf("The record has %d characters; the template's record length is %d.", length,
                                   m_nRecordLength)
                : CString::Sprintf("The line ends in %d characters after %d records; the template's record length is %d.",
                                   length, m_nInLine - 1, m_nRecordLength);
    }
    return true;
}

int CFixedWidthRecordReader::CountRecords(CMemberTextSource& source, int nRecordLength) {
    // Uses the source up: a CMemberFileText needs Rewind before its records are read.
    CFixedWidthRecordReader reader(source, nRecordLength);
    CMemberRecord record;
    int n = 0;
    while (reader.Next(record)) ++n;
    return n;
}

int CFixedWidthRecordReader::CountRecords() const {
    // A second reader does the counting, so this one's position and line state stay as they are.
    CMemberWholeText whole(m_text);
    return CountRecords(whole, m_nRecordLength);
}
