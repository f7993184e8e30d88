#include "platform/Profile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileReplacement.h"

namespace {

// Writers of this process take turns, so two writes of one file do not
// lose each other's change.
std::mutex g_writeMutex;

const char* const kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// One ini file as lines (without their '\n'; a '\r' stays on the line).
struct IniFile {
    std::vector<std::string> lines;
    // The file begins with a UTF-8 byte-order mark (not part of its first
    // line, and written back with the file).
    bool byteOrderMark = false;
    bool endsWithNewline = true;
    std::string newline = "\n";

    enum Kind { Other, Section, Entry };
    struct LineInfo {
        Kind kind = Other;
        std::string_view name;   // section or key name
        std::string_view value;  // entry value, trimmed
    };

    static LineInfo Classify(const std::string& line) {
        LineInfo info;
        std::string_view t = Trim(line);
        if (t.empty() || t.front() == ';') return info;
        if (t.front() == '[') {
            t.remove_prefix(1);
            const size_t close = t.find(']');
            info.kind = Section;
            info.name = Trim(close == std::string_view::npos ? t : t.substr(0, close));
            return info;
        }
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos) return info;
        info.kind = Entry;
        info.name = Trim(t.substr(0, eq));
        info.value = Trim(t.substr(eq + 1));
        return info;
    }

    // Index of the section's header line, or npos.
    size_t FindSection(std::string_view section) const {
        for (size_t i = 0; i < lines.size(); ++i) {
            LineInfo info = Classify(lines[i]);
            if (info.kind == Section && EqualNoCase(info.name, section)) return i;
        }
        return std::string::npos;
    }

    // One past the last line of the section whose header is at 'header'.
    size_t SectionEnd(size_t header) const {
        for (size_t i = header + 1; i < lines.size(); ++i)
            if (Classify(lines[i]).kind == Section) return i;
        return lines.size();
    }

    size_t FindKey(size_t header, std::string_view key) const {
        const size_t end = SectionEnd(header);
        for (size_t i = header + 1; i < end; ++i) {
            LineInfo info = Classify(lines[i]);
            if (info.kind == Entry && EqualNoCase(info.name, key)) return i;
        }
        return std::string::npos;
    }

    std::string Text() const {
        std::string out = byteOrderMark ? kByteOrderMark : "";
        for (size_t i = 0; i < lines.size(); ++i) {
            out += lines[i];
            if (i + 1 < lines.size() || endsWithNewline) out += '\n';
        }
        return out;
    }
};

// Reads the file; false when it cannot be read (errno set; ENOENT when missing).
bool Load(const char* path, IniFile& ini) {
    ini = IniFile();
    if (!path || !*path) {
        errno = ENOENT;
        return false;
    }
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text;
    char chunk[8192];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int saved = errno;
            close(fd);
            errno = saved;
            return false;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    if (text.compare(0, 3, kByteOrderMark) == 0) {
        text.erase(0, 3);
        ini.byteOrderMark = true;
    }
    if (text.empty()) return true;
    size_t start = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            ini.lines.push_back(text.substr(start));
            ini.endsWithNewline = false;
            break;
        }
        ini.lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    if (!ini.lines.empty() && !ini.lines.front().empty() && ini.lines.front().back() == '\r') ini.newline = "\r\n";
    return true;
}

// The value as the reader sees it: one pair of matching quotes removed.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<std::string> Lookup(const char* section, const char* key, const char* path) {
    IniFile ini;
    if (!section || !key || !Load(path, ini)) return std::nullopt;
    const size_t header = ini.FindSection(Trim(section));
    if (header == std::string::npos) return std::nullopt;
    const size_t at = ini.FindKey(header, Trim(key));
    if (at == std::string::npos) return std::nullopt;
    return std::string(Unquote(IniFile::Classify(ini.lines[at]).value));
}

std::string DefaultText(const char* defaultValue) {
    std::string d = defaultValue ? defaultValue : "";
    while (!d.empty() && IsBlank(d.back())) d.pop_back();
    return d;
}

DWORD CopyValue(const std::string& value, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Copies names as a list of zero-ended texts closed by a second zero, with
// the Windows rules: a list that fits is copied whole and its length
// returned without the closing zero; a longer one is cut to size - 2
// characters, closed by two zeros, and size - 2 returned. A buffer of one
// character receives a single zero. Nothing is written past size.
DWORD CopyList(const std::vector<std::string>& items, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    std::string list;
    for (const std::string& item : items) {
        list += item;
        list += '\0';
    }
    if (list.size() < size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        // An empty list still ends with two zeros where there is room.
        if (list.empty() && size > 1) buffer[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    const size_t kept = size - 2;
    std::memcpy(buffer, list.data(), kept);
    buffer[kept] = '\0';
    buffer[kept + 1] = '\0';
    return static_cast<DWORD>(kept);
}

std::vector<std::string> SectionNames(const char* path) {
    std::vector<std::string> names;
    IniFile ini;
    if (!Load(path, ini)) return names;
    for (const std::string& line : ini.lines) {
        IniFile::LineInfo info = IniFile::Classify(line);
        if (info.kind == IniFile::Section) names.emplace_back(info.name);
    }
    return names;
}

// Entry lines of a section: the key names alone, or "key=value".
std::vector<std::string> SectionEntries(const char* section, const char* path, bool withValues) {
    std::vector<std::string> entries;
    IniFile ini;
    if (!section || !Load(path, ini)) return entries;
    const size_t header = ini.FindSection(Trim(section));
    if (header == std::string::npos) return entries;
    const size_t end = ini.SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        IniFile::LineInfo info = IniFile::Classify(ini.lines[i]);
        if (info.kind != IniFile::Entry) continue;
        std::string e(info.name);
        if (withValues) {
            e += '=';
            e += info.value;
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// Replaces the file whole (through a link, keeping its permissions).
bool ReplaceFile(const char* path, const std::string& text) {
    return ReplaceFileWith(path, text, CFileReplacement::kKeepTheFile);
}

bool HasLineBreak(const char* s) { return s && std::strpbrk(s, "\r\n") != nullptr; }

// Names that the reader would not find again: an empty name, a section
// name holding "]" (the header ends there), a key that starts like a
// section header or a comment, or that holds "=" (the value starts there).
bool IsUnreadableSection(std::string_view name) { return name.empty() || name.find(']') != std::string_view::npos; }
bool IsUnreadableKey(std::string_view name) {
    return name.empty() || name.front() == '[' || name.front() == ';' || name.find('=') != std::string_view::npos;
}

// Holds an exclusive lock on the folder of an ini file, which writers of
// every process take around their read-modify-write: the file itself is
// replaced by each write, its folder stays. ok() is false (errno set) when
// the folder cannot be opened or locked.
class FolderLock {
public:
    explicit FolderLock(const char* path) {
        std::string folder = path;
        if (char* real = realpath(path, nullptr)) {
            folder = real;
            std::free(real);
        }
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
        m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0) return;
        int rc;
        do {
            rc = flock(m_fd, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int saved = errno;
            close(m_fd);
            m_fd = -1;
            errno = saved;
        }
    }
    ~FolderLock() {
        if (m_fd >= 0) close(m_fd);  // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

void (*g_afterLoadForTesting)() = nullptr;

}  // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* path) {
    if (!section) return CopyList(SectionNames(path), buffer, size);
    if (!key) return CopyList(SectionEntries(section, path, false), buffer, size);
    std::optional<std::string> value = Lookup(section, key, path);
    return CopyValue(value ? *value : DefaultText(defaultValue), buffer, size);
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path) {
    std::optional<std::string> value = Lookup(section, key, path);
    if (!value) return defaultValue;
    const char* s = value->c_str();
    bool negative = false;
    if (*s == '-' || *s == '+') negative = *s++ == '-';
    long long n = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        n = n * 10 + (*s - '0');
        if (n > 0xFFFFFFFFLL) break;
    }
    return static_cast<int>(negative ? -n : n);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path) {
    if (!section || !path || !*path) {
        errno = EINVAL;
        return FALSE;
    }
    // A line break would add lines of its own to the file; other names
    // would be written where no reader finds them again.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || IsUnreadableSection(Trim(section)) ||
        (key && IsUnreadableKey(Trim(key)))) {
        errno = EINVAL;
        return FALSE;
    }
    // Threads of this process take turns on the mutex, processes on the
    // folder's lock, so that no write loses another's change.
    std::lock_guard<std::mutex> lock(g_writeMutex);
    FolderLock folderLock(path);
    if (!folderLock.ok()) return FALSE;
    IniFile ini;
    if (!Load(path, ini) && errno != ENOENT) return FALSE;
    if (g_afterLoadForTesting) g_afterLoadForTesting();
    const std::string sectionName(Trim(section));
    const size_t header = ini.FindSection(sectionName);
    const auto erase = [&ini](size_t from, size_t to) {
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(from),
                        ini.lines.begin() + static_cast<std::ptrdiff_t>(to));
    };
    // Lines written by us get the file's line end.
    const std::string cr = ini.newline == "\r\n" ? "\r" : "";

    if (!key) {
        if (header == std::string::npos) return TRUE;
        erase(header, ini.SectionEnd(header));
        return ReplaceFile(path, ini.Text()) ? TRUE : FALSE;
    }
    const std::string keyName(Trim(key));
    const size_t at = header == std::string::npos ? std::string::npos : ini.FindKey(header, keyName);
    if (!value) {
        if (at == std::string::npos) return TRUE;
        erase(at, at + 1);
        return ReplaceFile(path, ini.Text()) ? TRUE : FALSE;
    }
    if (at != std::string::npos) {
        // Keep the key as the file spells it.
        ini.lines[at] = std::string(IniFile::Classify(ini.lines[at]).name) + "=" + value + cr;
    } else if (header != std::string::npos) {
        size_t insertAt = ini.SectionEnd(header);
        while (insertAt > header + 1 && Trim(ini.lines[insertAt - 1]).empty()) --insertAt;
        ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), keyName + "=" + value + cr);
    } else {
        if (!ini.lines.empty() && !Trim(ini.lines.back()).empty()) ini.lines.push_back(cr);
        ini.lines.push_back("[" + sectionName + "]" + cr);
        ini.lines.push_back(keyName + "=" + value + cr);
        ini.endsWithNewline = true;
    }
    return ReplaceFile(path, ini.Text()) ? TRUE : FALSE;
}

DWORD GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* path) {
    return CopyList(SectionEntries(section, path, true), buffer, size);
}

DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* path) {
    return CopyList(SectionNames(path), buffer, size);
}

void SetProfileWriteHookForTesting(void (*afterLoad)()) { g_afterLoadForTesting = afterLoad; }

CString GetProfileText(const char* section, const char* key, const char* defaultValue, const char* path) {
    std::optional<std::string> value = Lookup(section, key, path);
    return CString(value ? *value : DefaultText(defaultValue));
}

void GetProfileSectionNames(CStringArray& names, const char* path) {
    names.RemoveAll();
    for (std::string& n : SectionNames(path)) names.Add(CString(std::move(n)));
}

void GetProfileSectionLines(const char* section, CStringArray& lines, const char* path) {
    lines.RemoveAll();
    for (std::string& l : SectionEntries(section, path, true)) lines.Add(CString(std::move(l)));
}
