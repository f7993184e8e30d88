/*
 * Turns the bytes of a member file into UTF-8 text, writes such text back as windows-1252, and
 * measures and cuts it by characters. A file is tested as a whole, and one malformed sequence is
 * enough to have all of it read as windows-1252. Both conversions use the same table for the bytes
 * 0x80 to 0x9F, so text made from windows-1252 goes back to the same bytes. Decoding, counting and
 * cutting do not test their input again: they presume valid UTF-8.
 */
#include "impexp/MemberText.h"

namespace {

// The characters of the bytes 0x80 to 0x9F; 0 where the code page has none.
const char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Each threshold is the first value that needs one more byte, so the shortest form is chosen.
// 0x20AC takes the third branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the character at i of valid UTF-8 and moves i past it.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    ++i;
    // The size test keeps a character cut off at the end of the text from being read past it.
    for (; extra > 0 && i < s.size(); --extra, ++i) c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return c;
}

// The byte offset of character n (the size when the text is shorter).
size_t OffsetOfCharacter(std::string_view s, int n) {
    size_t i = 0;
    for (; i < s.size() && n > 0; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // i starts a character; skip its continuation bytes.
            size_t j = i + 1;
            while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
            // Left on the character's last byte, since the loop's own ++i steps to the next one.
            i = j - 1;
            --n;
        }
    return i;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
    CUtf8Check check;
    return check.Feed(s) && check.Finish();
}

bool CUtf8Check::Feed(std::string_view s) {
    for (size_t i = 0; i < s.size() && m_bValid; ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (m_nMissing == 0) {
            if (b < 0x80) continue;
            // 0xC0 and 0xC1 are left out because they could start nothing but overlong two-byte
            // forms.
            if (b >= 0xC2 && b <= 0xDF) m_nMissing = 1, m_min = 0x80, m_value = b & 0x1F;
            else if (b >= 0xE0 && b <= 0xEF) m_nMissing = 2, m_min = 0x800, m_value = b & 0x0F;
            else if (b >= 0xF0 && b <= 0xF4) m_nMissing = 3, m_min = 0x10000, m_value = b & 0x07;
            else m_bValid = false;
            continue;
        }
        if ((b & 0xC0) != 0x80) {
            m_bValid = false;
            break;
        }
        m_value = (m_value << 6) | (b & 0x3F);
        // E0 80 80 gives 0, below the 0x800 of its length; ED A0 80 gives the surrogate 0xD800; F4
        // 90 80 80 gives 0x110000, above the last code point.
        if (--m_nMissing == 0 && (m_value < m_min || m_value > 0x10FFFF || (m_value >= 0xD800 && m_value <= 0xDFFF)))
            m_bValid = false;
    }
    return m_bValid;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80) out += ch;
        else if (b < 0xA0) AppendUtf8(out, kHighControls[b - 0x80] ? kHighControls[b - 0x80] : b);
        else AppendUtf8(out, b);
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view text, long* lost) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char byte = '?';
        // A 0 in the table stands for the control character of the same number: U+0081 becomes
        // byte 0x81 again, while U+0080 matches no entry and stays '?'.
        for (int k = 0; k < 32; ++k)
            if (kHighControls[k] == c || (kHighControls[k] == 0 && c == static_cast<char32_t>(0x80 + k)))
                byte = static_cast<char>(0x80 + k);
        // A '?' in the text itself was copied above, so it is not counted as lost.
        if (byte == '?' && lost) ++*lost;
        out += byte;
    }
    return out;
}

CString DecodeMemberFileText(std::string_view bytes) { return TakeMemberFileText(std::string(bytes)); }

CString TakeMemberFileText(std::string&& bytes) {
    if (!IsValidUtf8(bytes)) return CString(Windows1252ToUtf8(bytes));
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    return CString(std::move(bytes));
}

int Utf8Length(std::string_view text) {
    int n = 0;
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

CString Utf8Mid(std::string_view text, int first, int count) {
    if (first < 0) first = 0;
    if (count <= 0) return CString();
    const size_t begin = OffsetOfCharacter(text, first);
    // The second search starts at begin, so its result is relative to it. Character 1 of the bytes
    // 61 C3 B1 62 has begin 1 and end 1 + 2 = 3.
    const size_t end = begin + OffsetOfCharacter(text.substr(begin), count);
    return CString(text.substr(begin, end - begin));
}
