/*
 * Finds the program's own files and the user's data folder, and gives Windows-style path and file
 * calls on POSIX. The folder comes from the running executable unless a test has set another one,
 * and that override is the one piece of shared state. ProgramFilePath joins a relative path to
 * this folder and passes the result through ToPlatformPath, which turns Windows spelling into the
 * form used on disk. Failures come back as FALSE or an empty string, so callers have to test the
 * result.
 */
#include "platform/ProgramFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_mutex;
// Guarded by g_mutex; empty means that no override is set.
std::string g_testFolder;

std::string ExecutablePath() {
    // A path that fills the buffer may have been cut: read it again into a
    // larger one, whatever its length.
    for (size_t size = 4096;; size *= 2) {
        std::string path(size, '\0');
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n <= 0) return std::string();
        // readlink adds no terminating zero and cuts silently, so only a count below the buffer
        // size proves that the path is whole.
        if (static_cast<size_t>(n) < size) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
    }
}

// "/opt/app/prog" gives "/opt/app". A file in the root gives "", not "/", because callers add
// their own slash; a path without a slash, even an empty one, gives ".".
std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string() : path.substr(0, slash);
}

std::string Base(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns a copy, so the caller can use it after the lock is released.
std::string TestFolder() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_testFolder;
}

// Lowers only the letters A-Z of a, so b must already be in lower case.
bool EqualNoCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

CString GetProgramFolder() {
    std::string test = TestFolder();
    if (!test.empty()) return CString(test);
    return CString(Folder(ExecutablePath()));
}

CString GetModuleFileName() {
    std::string exe = ExecutablePath();
    std::string test = TestFolder();
    if (!test.empty()) return CString(test + "/" + Base(exe));
    return CString(exe);
}

// The text is cut to size - 1 characters and always ended with a zero: "/opt/app" with size 5
// gives "/opt" and returns 4.
DWORD GetModuleFileName(const void* /*module*/, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const CString path = GetModuleFileName();
    const size_t n = std::min<size_t>(static_cast<size_t>(path.GetLength()), size - 1);
    std::memcpy(buffer, path.GetString(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// An empty folder brings the executable's folder back. Trailing slashes go, except for a lone "/".
void SetProgramFolderForTesting(const CString& folder) {
    std::string f = folder.str();
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_testFolder = f;
}

CString ToPlatformPath(const char* windowsPath) {
    std::string in = windowsPath ? windowsPath : "";
    std::string prefix;
    // The prefix is set aside because the loop below folds repeated slashes and would leave
    // "file:/".
    if (in.compare(0, 7, "file://") == 0) {
        prefix = "file://";
        in.erase(0, 7);
    }
    std::string out;
    std::string segment;
    const auto flush = [&]() {
        // Only a whole segment is matched: "Data\Previews\\a.png" becomes "Data/previews/a.png",
        // while "Previews2" keeps its case.
        out += EqualNoCase(segment, "previews") ? std::string("previews") : segment;
        segment.clear();
    };
    for (char c : in) {
        if (c == '\\') c = '/';
        if (c == '/') {
            flush();
            if (out.empty() || out.back() != '/') out += '/';
        } else {
            segment += c;
        }
    }
    // The last segment has no slash after it to flush it.
    flush();
    return CString(prefix + out);
}

CString ProgramFilePath(const char* relativePath) {
    return ToPlatformPath((GetProgramFolder() + "/" + (relativePath ? relativePath : "")).GetString());
}

CString GetUserDataFolder() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / "quorbell";
    std::error_code ec;
    // The error is not looked at here, since the lstat below fails if the folder is missing.
    std::filesystem::create_directories(folder, ec);
    // The folder holds rosters with member-id tails: the user's alone. One
    // that is not the user's own folder (a link, another user's) is not
    // used.
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return CString();
    // Mode 0755 has group and other bits (055) and is narrowed to 0700; a folder already at 0700
    // is left alone.
    if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), S_IRWXU) != 0) return CString();
    return CString(folder.string());
}

BOOL CopyFile(const char* src, const char* dst, BOOL failIfExists) {
    if (!src || !dst) {
        errno = EINVAL;
        return FALSE;
    }
    const int in = open(src, O_RDONLY | O_CLOEXEC);
    if (in < 0) return FALSE;
    struct stat st {};
    if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        // If fstat failed, st is still all zeros and no directory, so errno is taken. It is saved
        // because close may change it.
        const int saved = S_ISDIR(st.st_mode) ? EISDIR : errno;
        close(in);
        errno = saved;
        return FALSE;
    }
    // Copying a file onto itself would empty it.
    struct stat dstStat {};
    // Device and inode are compared, not names, so links to the source are caught too. This has to
    // come before the open below, which truncates.
    if (stat(dst, &dstStat) == 0 && dstStat.st_dev == st.st_dev && dstStat.st_ino == st.st_ino) {
        close(in);
        errno = failIfExists ? EEXIST : EINVAL;
        return FALSE;
    }
    // O_EXCL makes the check and the creation one step, so a file that appears in between is not
    // overwritten.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    const int out = open(dst, flags, st.st_mode & 0777);
    if (out < 0) {
        const int saved = errno;
        close(in);
        errno = saved;
        return FALSE;
    }
    bool ok = true;
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteAll(out, chunk, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    const int saved = errno;
    close(in);
    // A delayed write error may show only at close, so its result counts as well.
    if (close(out) != 0) ok = false;
    if (!ok) errno = saved;
    return ok ? TRUE : FALSE;
}

BOOL DeleteFile(const char* path) {
    if (!path) {
        errno = EINVAL;
        return FALSE;
    }
    return unlink(path) == 0 ? TRUE : FALSE;
}
