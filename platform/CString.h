// CString: an 8-bit (UTF-8) text with the members the table classes,
// reports and pages use. Format is a type-safe printf: the arguments keep
// their C++ types, numbers are written in the "C" locale.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <fmt/printf.h>

using BOOL = int;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
using LPCTSTR = const char*;
using LPTSTR = char*;
using DWORD = unsigned long;
using UINT = unsigned int;
using WORD = unsigned short;
using BYTE = unsigned char;

// Keeps its own copy of the text, so changing one CString leaves its copies alone. Lengths and
// indexes count bytes, not characters: an accented letter that takes two bytes in UTF-8 has length
// 2.
class CString {
public:
    CString() = default;
    // Implicit on purpose of use: literals and C texts can be passed wherever a CString is
    // expected, and null becomes an empty text.
    CString(const char* s) : m_s(s ? s : "") {}
    // Copies exactly len bytes, zeros included, so s must have that many; a length of 0 or less
    // gives an empty text.
    CString(const char* s, int len) : m_s(s ? std::string(s, static_cast<size_t>(len > 0 ? len : 0)) : std::string()) {}
    CString(const std::string& s) : m_s(s) {}
    CString(std::string&& s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}
    // Being explicit, it keeps a single character or a number from turning into a text unnoticed.
    explicit CString(char ch, int repeat = 1) : m_s(static_cast<size_t>(repeat > 0 ? repeat : 0), ch) {}

    // Access
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // The index is not checked. Callers must keep it from 0 to below GetLength(), here as well as
    // in SetAt and the index operator.
    char GetAt(int i) const { return m_s[static_cast<size_t>(i)]; }
    void SetAt(int i, char ch) { m_s[static_cast<size_t>(i)] = ch; }
    char operator[](int i) const { return m_s[static_cast<size_t>(i)]; }
    // The pointer belongs to this object and holds until the text is changed or destroyed. Taken
    // from a temporary, it is gone at the end of the full expression.
    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }

    // Concatenation
    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator=(const std::string& s) { m_s = s; return *this; }
    CString& operator=(char ch) { m_s.assign(1, ch); return *this; }
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    // Null adds nothing, which also covers Append and the joining operators built on this one.
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }
    CString& operator+=(const std::string& s) { m_s += s; return *this; }
    void Append(const char* s) { *this += s; }
    void AppendChar(char ch) { m_s += ch; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
    // The overloads for a character are needed: without them, a CString plus a character would
    // convert to const char* and move the pointer by the character's code.
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
    friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

    // Comparison: exact, byte for byte
    int Compare(const char* s) const { return m_s.compare(s ? s : ""); }
    int CompareNoCase(const char* s) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    // Compares the contents and not the pointers, which the implicit conversion to const char*
    // would otherwise bring into play. A null pointer equals an empty text.
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    // Orders by unsigned bytes: "Z" comes before "a", and UTF-8 texts follow the order of their
    // code points. The other relations are derived from this one, so they agree with it.
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    friend bool operator<(const CString& a, const char* b) { return a.m_s < std::string_view(b ? b : ""); }
    friend bool operator>(const CString& a, const CString& b) { return b < a; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b < a); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a < b); }

    // Extraction (counts are clamped, as the class library does)
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    // Searching: -1 when absent
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // Changing
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);
    CString Tokenize(const char* delims, int& start) const;

    // Buffer access for fixed-size API buffers
    char* GetBuffer(int minLength);
    // Sets the length exactly, cutting a longer text, while GetBuffer can only enlarge it.
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // printf-style formatting with type-safe arguments ("C" locale).
    template <typename... Args>
    void Format(const char* fmtText, const Args&... args) { *this = Sprintf(fmtText, args...); }
    // The new part is finished before it is added, so the text may be its own argument: "ab" with
    // the format "-%s" and itself becomes "ab-ab".
    template <typename... Args>
    void AppendFormat(const char* fmtText, const Args&... args) { *this += Sprintf(fmtText, args...); }

    // The formatted text as a new CString.
    template <typename... Args>
    static CString Sprintf(const char* fmtText, const Args&... args);

private:
    // The whole state of the class. It may contain zero bytes, which count in GetLength, though a
    // reader of the C pointer stops at the first one.
    std::string m_s;
};

// Lets fmt::format take a CString directly. The format options are those of string_view, so
// "{:>5}" with "ab" pads it with three blanks on the left.
template <>
struct fmt::formatter<CString> : fmt::formatter<std::string_view> {
    template <typename Ctx>
    auto format(const CString& s, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(std::string_view(s.str()), ctx);
    }
};

namespace vk_detail {
// What each argument is handed to the printf engine as: CStrings as their
// bytes, everything else unchanged.
template <typename T>
inline const T& printf_arg(const T& v) { return v; }
// Chosen over the template above for a CString. The view copies nothing and stays valid, since the
// argument outlives the formatting call.
inline std::string_view printf_arg(const CString& v) { return std::string_view(v.str()); }
// Literals and C texts come here, and a null pointer is printed as "(null)" instead of being read.
inline const char* printf_arg(const char* v) { return v ? v : "(null)"; }
// Needed beside the const version: for a plain char* the template would be the closer match, and
// the null test would be skipped.
inline const char* printf_arg(char* v) { return v ? v : "(null)"; }
std::string fix_printf_text(const char* text);
}  // namespace vk_detail

// Stands below the formatter and the printf_arg overloads because it relies on them. A null format
// gives an empty text; one that asks for more arguments than were passed makes fmt throw a
// format_error.
template <typename... Args>
CString CString::Sprintf(const char* fmtText, const Args&... args) {
    if (!fmtText) return CString();
    // Most texts have no "I64" to rewrite and are used as they stand.
    if (!std::strstr(fmtText, "I64")) return fmt::sprintf(std::string_view(fmtText), vk_detail::printf_arg(args)...);
    // The rewritten format is a temporary that lives until the call is done, and the result is a
    // text of its own.
    return fmt::sprintf(vk_detail::fix_printf_text(fmtText), vk_detail::printf_arg(args)...);
}

// Allows CString as a key in unordered containers. Like operator==, it works on the exact bytes,
// so "Ab" and "ab" are different keys; LowerCase can bring both to one form first.
template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};

// A copy in lower case (as MakeLower lowers).
inline CString LowerCase(CString s) {
    // The parameter is already a copy, so the caller's text keeps its case.
    s.MakeLower();
    return s;
}
