#include "MemberFile.h"

#include "MemberText.h"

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
                if (c == '\n') ++m_line;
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
            if (c == '\r' && (m_pos + 1 == size || m_text[m_pos + 1] == '\n')) {
                ++m_pos;
                continue;
            }
            if (c == '\n') {
                ++m_pos;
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
        return true;
    }
    return false;
}

CFixedWidthRecordReader::CFixedWidthRecordReader(CString text, int nRecordLength)
    : m_text(std::move(text.str())), m_nRecordLength(nRecordLength) {
    m_bLines = m_text.find('\n') != std::string::npos;
}

bool CFixedWidthRecordReader::Next(CMemberRecord& record) {
    record.fields.clear();
    record.strError.Empty();
    const size_t size = m_text.size();
    if (m_bLines) {
        while (m_pos < size) {
            size_t end = m_text.find('\n', m_pos);
            if (end == std::string::npos) end = size;
            size_t stop = end;
            if (stop > m_pos && m_text[stop - 1] == '\r') --stop;
            const size_t begin = m_pos;
            m_pos = end + 1;
            ++m_line;
            if (stop == begin) continue;
            record.nLine = m_line;
            record.strText = CString(std::string_view(m_text).substr(begin, stop - begin));
            return true;
        }
        return false;
    }
    if (m_pos >= size || m_nRecordLength < 1) return false;
    record.strText = Utf8Mid(std::string_view(m_text).substr(m_pos), 0, m_nRecordLength);
    m_pos += static_cast<size_t>(record.strText.GetLength());
    record.nLine = ++m_line;
    return true;
}

int CFixedWidthRecordReader::CountRecords() const {
    if (!m_bLines) {
        if (m_nRecordLength < 1) return 0;
        const int chars = Utf8Length(m_text);
        return (chars + m_nRecordLength - 1) / m_nRecordLength;
    }
    // Non-empty lines, a CR before the line feed not counting.
    int n = 0;
    for (size_t pos = 0; pos < m_text.size();) {
        size_t end = m_text.find('\n', pos);
        if (end == std::string::npos) end = m_text.size();
        const size_t length = end - pos - (end > pos && m_text[end - 1] == '\r' ? 1 : 0);
        if (length > 0) ++n;
        pos = end + 1;
    }
    return n;
}
