// Text of member files: the two encodings the files come in (UTF-8, or
// windows-1252 from older systems) and counting in characters, so that a
// field of a fixed-width record holds the same name in either encoding.
#pragma once

#include <string>
#include <string_view>

#include "platform/CString.h"

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The same test over bytes that come in pieces: a character may be cut
// between two pieces.
class CUtf8Check {
public:
    // False as soon as the bytes so far cannot be UTF-8.
    bool Feed(std::string_view bytes);
    // True when every byte fed was well-formed UTF-8, the last character
    // whole.
    bool Finish() const { return m_bValid && m_nMissing == 0; }

private:
    bool m_bValid = true;
    // Of the character being read: continuation bytes still to come, its
    // value so far and the least value its length may hold.
    int m_nMissing = 0;
    char32_t m_value = 0, m_min = 0;
};

// windows-1252 bytes as UTF-8. The five bytes that code page leaves
// undefined become the control characters of the same number.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 as windows-1252 bytes: one byte per character, a character that
// has no windows-1252 form written as '?'. When lost is given, the number
// of such characters is added to it.
std::string Utf8ToWindows1252(std::string_view text, long* lost = nullptr);

// The contents of a member file as UTF-8: the bytes as they are when they
// are valid UTF-8 (a leading byte-order mark dropped), else read as
// windows-1252.
CString DecodeMemberFileText(std::string_view bytes);
// The same, taking the bytes over (no copy when they are UTF-8 already).
CString TakeMemberFileText(std::string&& bytes);

// The number of characters of a UTF-8 text.
int Utf8Length(std::string_view text);

// count characters of a UTF-8 text from the character first (0-based);
// fewer or none where the text is shorter.
CString Utf8Mid(std::string_view text, int first, int count);
