#include "MemberFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "MemberText.h"

namespace {

// The end of the line that starts at pos, and where the next one begins
// (past its LF, CRLF or CR).
size_t LineEnd(const std::string& text, size_t pos, size_t& next) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
        next = text.size();
        return text.size();
    }
    next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return end;
}

bool HoldsNul(const CString& text) { return text.str().find('\0') != std::string::npos; }

const char* const kNulError = "The record holds a NUL character.";

}  // namespace

bool ReadMemberFile(const CString& path, std::string& bytes, CString& error) {
    bytes.clear();
    // Non-blocking: opening a pipe must not wait for a writer.
    const int fd = open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = CString::Sprintf("Could not open import file '%s'", path);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        error = CString::Sprintf("Could not read import file '%s'\r\n\tError: %s\r\n", path, std::strerror(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = CString::Sprintf("Import file '%s' is not a regular file.\r\n", path);
        return false;
    }
    auto tooLarge = [&] {
        error = CString::Sprintf("Import file '%s' is too large: at most %lld bytes are read.\r\n", path,
                                 kMaxMemberFileBytes);
        bytes.clear();
        return false;
    };
    if (st.st_size > kMaxMemberFileBytes) return tooLarge();
    bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = CString::Sprintf("Could not read import file '%s'\r\n\tError: %s\r\n", path, std::strerror(errno));
            bytes.clear();
            return false;
        }
        if (n == 0) return true;
        // A file that grows while it is read is held to the same limit.
        if (static_cast<long long>(bytes.size()) + n > kMaxMemberFileBytes) return tooLarge();
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

CDelimitedRecordReader::CDelimitedRecordReader(CString text, CString delimiter)
    : m_text(std::move(text.str())), m_delimiter(std::move(delimiter.str())) {}

bool CDelimitedRecordReader::Next(CMemberRecord& record) {
    const size_t size = m_text.size();
    const size_t dlen = m_delimiter.size();
    while (m_pos < size) {
        record.nLine = m_line;
        record.fields.clear();
        record.strError.Empty();
        record.strText.Empty();
        std::string field;
        bool bFieldStart = true;
        bool bInQuotes = false;
        bool bQuotedAny = false;
        while (m_pos < size) {
            const char c = m_text[m_pos];
            if (bInQuotes) {
                if (c == '"') {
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
            if (dlen > 0 && m_text.compare(m_pos, dlen, m_delimiter) == 0) {
                record.fields.emplace_back(std::move(field));
                field.clear();
                bFieldStart = true;
                m_pos += dlen;
                continue;
            }
            if (c == '\r' || c == '\n') {
                LineEnd(m_text, m_pos, m_pos);
                ++m_line;
                break;
            }
            field += c;
            bFieldStart = false;
            ++m_pos;
        }
        if (bInQuotes) record.strError = "A quoted field has no closing quote.";
        // An empty line is no record.
        if (record.fields.empty() && field.empty() && !bQuotedAny) continue;
        record.fields.emplace_back(std::move(field));
        if (record.strError.IsEmpty())
            for (const CString& f : record.fields)
                if (HoldsNul(f)) record.strError = kNulError;
        return true;
    }
    return false;
}

CFixedWidthRecordReader::CFixedWidthRecordReader(CString text, int nRecordLength)
    : m_text(std::move(text.str())), m_nRecordLength(nRecordLength) {}

bool CFixedWidthRecordReader::Next(CMemberRecord& record) {
    record.fields.clear();
    record.strError.Empty();
    if (m_nRecordLength < 1) return false;
    for (;;) {
        if (m_lineEnd == std::string::npos) {
            if (m_pos >= m_text.size()) return false;
            m_lineEnd = LineEnd(m_text, m_pos, m_nextLine);
            m_nInLine = 0;
            ++m_line;
        }
        if (m_pos < m_lineEnd) break;
        // The line is read (or empty): on to the next.
        m_pos = m_nextLine;
        m_lineEnd = std::string::npos;
    }
    const std::string_view rest = std::string_view(m_text).substr(m_pos, m_lineEnd - m_pos);
    record.strText = Utf8Mid(rest, 0, m_nRecordLength);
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

int CFixedWidthRecordReader::CountRecords() const {
    if (m_nRecordLength < 1) return 0;
    int n = 0;
    for (size_t pos = 0, next = 0; pos < m_text.size(); pos = next) {
        const size_t end = LineEnd(m_text, pos, next);
        const int chars = Utf8Length(std::string_view(m_text).substr(pos, end - pos));
        n += static_cast<int>((static_cast<long long>(chars) + m_nRecordLength - 1) / m_nRecordLength);
    }
    return n;
}
