/*
 * Carries out the searching, cutting, trimming and replacing of CString directly on the
 * std::string it holds. Positions and counts are ints in bytes; the cutting members bring them
 * into range, and the searches answer -1 when nothing is found. The members here accept a null
 * text, either as an empty one or as nothing to find. Letter case and blanks are judged by ASCII
 * alone, so the bytes of other UTF-8 characters pass through unchanged. fix_printf_text stands
 * apart and prepares format texts for CString::Sprintf.
 */
#include "platform/CString.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
// A fixed list needs no locale and takes negative char values, for which std::isspace is
// undefined.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
// Bytes above 127 are returned as they are, so an accented capital in UTF-8 keeps its case.
char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

namespace vk_detail {
// Walks from one percent sign to the next and rewrites the length part of each conversion:
// "%5I64d" becomes "%5lld". The text must not be null.
std::string fix_printf_text(const char* text) {
    // "%I64d" is the Windows spelling of "%lld". Only the length of a
    // conversion is rewritten: "I64" in the literal text stays as it is.
    std::string s(text);
    for (size_t p = s.find('%'); p != std::string::npos; p = s.find('%', p)) {
        size_t i = p + 1;
        // Both signs of "%%" are passed over together; otherwise the second would be taken for a
        // conversion and "%%I64" would be altered.
        if (i < s.size() && s[i] == '%') {
            p = i + 1;
            continue;
        }
        // flags, width, precision: then the length modifier
        while (i < s.size() && std::strchr("-+ #0'", s[i])) ++i;
        while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '*')) ++i;
        if (i < s.size() && s[i] == '.') {
            ++i;
            while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '*')) ++i;
        }
        // With a lone percent sign at the end, i equals the size, a position compare still
        // accepts.
        if (s.compare(i, 3, "I64") == 0) s.replace(i, 3, "ll");
        p = i;
    }
    return s;
}
}  // namespace vk_detail

// Compares lowered bytes up to the first difference or the terminating zero, so text after an
// embedded zero does not count. "abc" against "ABD" gives -1, because c comes before d.
int CString::CompareNoCase(const char* s) const {
    const char* a = m_s.c_str();
    const char* b = s ? s : "";
    for (;; ++a, ++b) {
        const char ca = to_lower(*a), cb = to_lower(*b);
        // Unsigned comparison puts non-ASCII bytes after ASCII ones. The terminator is 0, so a
        // text sorts before a longer one that starts with it.
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
        if (!ca) return 0;
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// A negative start becomes 0 without shortening the count: Mid(-2, 3) returns the first three
// bytes. Mid(4, 5) of "abcdef" has two bytes left and returns "ef".
CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    const int len = GetLength();
    if (first >= len) return CString();
    // Comparing with what is left, not adding first and count, avoids an int overflow for a huge
    // count.
    if (count > len - first) count = len - first;
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    if (count < 0) count = 0;
    const int len = GetLength();
    if (count >= len) return *this;
    return Mid(len - count, count);
}

// Returns the leading run of bytes from the set: "123ab" with the digits gives "123". An empty set
// gives an empty text.
CString CString::SpanIncluding(const char* set) const {
    const size_t n = m_s.find_first_not_of(set ? set : "");
    return CString(n == std::string::npos ? m_s : m_s.substr(0, n));
}

// The counterpart stops before the first byte from the set; if none occurs, as with an empty set,
// the whole text comes back.
CString CString::SpanExcluding(const char* set) const {
    const size_t n = m_s.find_first_of(set ? set : "");
    return CString(n == std::string::npos ? m_s : m_s.substr(0, n));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    const size_t p = m_s.find(ch, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const {
    // A start equal to the length is allowed here, unlike in the search for a character, because
    // an empty text can be found at the end.
    if (!sub || start < 0 || start > GetLength()) return -1;
    const size_t p = m_s.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
    const size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
    const size_t p = m_s.find_first_of(set ? set : "");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeUpper() {
    for (char& c : m_s) c = to_upper(c);
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : m_s) c = to_lower(c);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

int CString::Replace(char oldCh, char newCh) {
    int n = 0;
    for (char& c : m_s)
        if (c == oldCh) { c = newCh; ++n; }
    return n;
}

// Builds the result beside the original and goes on after each match, so inserted text is not
// searched again and replacing "a" by "aa" ends. Replacing "aa" by "b" in "aaa" gives "ba" and
// returns 1.
int CString::Replace(const char* oldText, const char* newText) {
    // An empty search text would match at every position without moving on.
    if (!oldText || !*oldText) return 0;
    const std::string from(oldText), to(newText ? newText : "");
    int n = 0;
    std::string out;
    size_t pos = 0;
    for (size_t p = m_s.find(from); p != std::string::npos; p = m_s.find(from, pos)) {
        out.append(m_s, pos, p - pos);
        out += to;
        pos = p + from.size();
        ++n;
    }
    if (n) {
        out.append(m_s, pos, std::string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char ch) {
    const size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char ch) { return Insert(index, std::string(1, ch).c_str()); }

// An index past the end appends, a negative one inserts at the front. The result is the new
// length, as with Delete.
int CString::Insert(int index, const char* s) {
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    m_s.insert(static_cast<size_t>(index), s ? s : "");
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    // erase throws for a position beyond the end, hence the test; a count that is too large it
    // cuts itself.
    if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && is_space(m_s[i])) ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight() {
    size_t n = m_s.size();
    while (n > 0 && is_space(m_s[n - 1])) --n;
    m_s.resize(n);
    return *this;
}

CString& CString::TrimLeft(const char* set) {
    const size_t p = m_s.find_first_not_of(set ? set : "");
    // When the whole text consists of bytes from the set, nothing is found and everything is
    // erased.
    m_s.erase(0, p == std::string::npos ? m_s.size() : p);
    return *this;
}

CString& CString::TrimRight(const char* set) {
    const size_t p = m_s.find_last_not_of(set ? set : "");
    m_s.resize(p == std::string::npos ? 0 : p + 1);
    return *this;
}

CString& CString::TrimLeft(char ch) { const char s[2] = {ch, 0}; return TrimLeft(s); }
CString& CString::TrimRight(char ch) { const char s[2] = {ch, 0}; return TrimRight(s); }
CString& CString::Trim() { TrimRight(); return TrimLeft(); }
CString& CString::Trim(char ch) { TrimRight(ch); return TrimLeft(ch); }
CString& CString::Trim(const char* set) { TrimRight(set); return TrimLeft(set); }

// Call it repeatedly with the same start, beginning at 0, until start is -1. Runs of delimiters
// count as one: "a,,b" gives "a" with start 2, then "b" with start 4, then an empty text with
// start -1.
CString CString::Tokenize(const char* delims, int& start) const {
    const std::string d(delims ? delims : "");
    if (start < 0 || start >= GetLength()) { start = -1; return CString(); }
    size_t b = m_s.find_first_not_of(d, static_cast<size_t>(start));
    if (b == std::string::npos) { start = -1; return CString(); }
    size_t e = m_s.find_first_of(d, b);
    if (e == std::string::npos) e = m_s.size();
    start = static_cast<int>(e + (e < m_s.size() ? 1 : 0));
    return CString(m_s.substr(b, e - b));
}

// Growing fills with zero bytes, and GetLength reports the enlarged size until ReleaseBuffer is
// called. The pointer holds until the text is next changed.
char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength), '\0');
    return m_s.data();
}

char* CString::GetBufferSetLength(int length) {
    m_s.resize(static_cast<size_t>(length > 0 ? length : 0), '\0');
    return m_s.data();
}

// Without a length, the text is cut at its first zero byte: "abc" written into a buffer of 260
// ends with length 3. Pass the length when the data may contain zeros.
void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) newLength = static_cast<int>(std::strlen(m_s.c_str()));
    m_s.resize(static_cast<size_t>(newLength));
}
