/*
 * Parses template values into field positions, refuses layouts that leave the record, and fills a
 * record held as one cell per character. Place drops whatever falls past the end without a
 * message, so only an earlier CheckExportLayout reports an overrun.
 */
#include "impexp/ExportLayout.h"

#include <cstdlib>

#include "impexp/MemberText.h"

CMemberTemplateField ParseMemberTemplateField(const CString& strName, const CString& strValue) {
    if (!strValue.IsEmpty() && strValue[0] == '0') return CMemberTemplateField(strName, 0, 0, "", "");
    CString parts[4];
    int from = 0;
    for (int i = 0; i < 3; ++i) {
        const int bar = strValue.Find('|', from);
        if (bar < 0) {
            parts[i] = strValue.Mid(from);
            // With no bar left, the rest below comes out empty: "12|5" gives start 12, length 5,
            // and no format or default.
            from = strValue.GetLength();
            break;
        }
        parts[i] = strValue.Mid(from, bar - from);
        from = bar + 1;
    }
    // Everything after the third bar is the default, further bars included.
    parts[3] = strValue.Mid(from);
    return CMemberTemplateField(strName, std::atoi(parts[0]), std::atoi(parts[1]), parts[2], parts[3]);
}

CString CheckExportLayout(long nRecordLength, const std::vector<CMemberTemplateField>& fields) {
    if (nRecordLength <= 0) return "Template Error. Invalid Record Length. Must be greater than 0.\r\n";
    if (nRecordLength > kMaxExportRecordLength)
        return CString::Sprintf("Template Error. Invalid Record Length. Must not be greater than %ld.\r\n",
                                kMaxExportRecordLength);
    for (const auto& f : fields) {
        if (f.m_nStart <= 0) continue;
        // The last character is start + length - 1: start 10, length 5 just fits a record of 14.
        if (f.m_nLength < 0 || f.m_nStart > nRecordLength ||
            static_cast<long>(f.m_nStart) + f.m_nLength - 1 > nRecordLength)
            return CString::Sprintf("Template Error. Field %s (start %d, length %d) runs past the record length %ld.\r\n",
                                    f.m_strFieldName, f.m_nStart, f.m_nLength, nRecordLength);
    }
    return CString();
}

// A negative length would become a huge size_t, so it gives an empty record.
CFixedWidthRecord::CFixedWidthRecord(int nLength) : m_chars(static_cast<size_t>(nLength > 0 ? nLength : 0), " ") {}

void CFixedWidthRecord::Place(int nStart, int nLength, const CString& strValue) {
    if (nStart < 1) return;
    const std::string& v = strValue.str();
    size_t i = 0;
    for (int k = 0; k < nLength && i < v.size(); ++k) {
        // Steps over UTF-8 continuation bytes (10xxxxxx), so a cell never holds part of a
        // character.
        size_t j = i + 1;
        while (j < v.size() && (static_cast<unsigned char>(v[j]) & 0xC0) == 0x80) ++j;
        const size_t at = static_cast<size_t>(nStart - 1 + k);
        if (at >= m_chars.size()) return;
        m_chars[at] = CString(v.substr(i, j - i));
        i = j;
    }
}

std::string CFixedWidthRecord::Windows1252Line(long* lost) const {
    std::string text;
    for (const CString& c : m_chars) text += c.str();
    std::string line = Utf8ToWindows1252(text, lost);
    line += "\r\n";
    return line;
}
