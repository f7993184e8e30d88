/*
 * Replaces a file by way of a temporary one beside it, in the fixed order Create, Write, Rename.
 * The object's state lies in two members: m_fd is open between Create and Write, and m_temporary
 * holds a name for as long as there is a temporary file to remove. Failing steps go through
 * Abandon, which clears both. The process id that Create puts into the name is what
 * RemoveLeftoverReplacements later reads back to decide whether the writer still runs.
 */
#include "platform/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

constexpr std::string_view kMarker = ".vk-";
constexpr std::string_view kEnding = ".tmp";

// Atomic, so that replacements made by several threads of one process get different names.
std::atomic<unsigned> s_nextTemporary{0};

bool WriteWhole(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A single write may take only part of the data, so the loop moves on by what was taken;
        // an interrupted call is simply repeated.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The process that wrote a temporary file of ours, or 0 when the name is
// none: "<name>.vk-<pid>-<hex>.tmp".
long TemporaryFileProcess(std::string_view name) {
    if (name.size() <= kEnding.size() || name.substr(name.size() - kEnding.size()) != kEnding) return 0;
    name.remove_suffix(kEnding.size());
    // The search runs from the end because the file's own name may contain the marker too; a
    // marker at the very start leaves no name before it and is refused.
    const size_t marker = name.rfind(kMarker);
    if (marker == std::string_view::npos || marker == 0) return 0;
    const std::string_view tail = name.substr(marker + kMarker.size());
    const size_t dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == tail.size()) return 0;
    long pid = 0;
    for (char c : tail.substr(0, dash)) {
        // The limit is tested before the digit is added, so the number stays at or below 999999999
        // and cannot overflow.
        if (c < '0' || c > '9' || pid > 99999999) return 0;
        pid = pid * 10 + (c - '0');
    }
    for (char c : tail.substr(dash + 1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
    return pid;
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it exists
// but belongs to another user.
bool ProcessRuns(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// The process's file-creation mask (umask itself would change it).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "Umask:") == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

}  // namespace

bool CFileReplacement::Create(const std::string& strPath, Kind kind) {
    Abandon();
    m_path = strPath;
    m_bSync = kind == kKeepTheFile;
    mode_t keptMode = 0;
    if (kind == kKeepTheFile) {
        // With links resolved, the temporary file lies beside the real file and the rename leaves
        // the link in place. For a file that does not exist yet realpath fails and the path stays
        // as given.
        if (char* real = ::realpath(strPath.c_str(), nullptr)) {
            m_path = real;
            std::free(real);
        }
        struct stat st {};
        keptMode = ::stat(m_path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    }
    const long pid = static_cast<long>(::getpid());
    // A name left by an earlier process of the same id is taken over.
    for (int attempt = 0; attempt < 2; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, "%.*s%ld-%x%.*s", static_cast<int>(kMarker.size()), kMarker.data(), pid,
                      s_nextTemporary.fetch_add(1), static_cast<int>(kEnding.size()), kEnding.data());
        m_temporary = m_path + suffix;
        // O_EXCL refuses a name that already exists, even as a link, so nothing that stands there
        // is opened or cut short.
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // The mode given to open is reduced by the process's mask, so the kept permissions are set
        // explicitly afterwards.
        if (m_fd >= 0 && kind == kKeepTheFile && ::fchmod(m_fd, keptMode) != 0) {
            Abandon();
            return false;
        }
        if (m_fd >= 0) return true;
        if (errno != EEXIST) break;
        ::unlink(m_temporary.c_str());
    }
    // No file was created under this name, so it is forgotten and Abandon will not try to remove
    // it.
    m_temporary.clear();
    return false;
}

bool CFileReplacement::Write(std::string_view text) {
    if (m_fd < 0) {
        errno = EBADF;
        return false;
    }
    // The sync needs the open descriptor, so it comes before the close, and the data is on disk
    // before a rename can expose it.
    bool ok = WriteWhole(m_fd, text.data(), text.size()) && (!m_bSync || ::fsync(m_fd) == 0);
    int error = ok ? 0 : errno;
    // Closing can report a write error that came late, so it counts as a failure; an earlier error
    // is kept in preference to it.
    if (::close(m_fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Cleared before Abandon runs, which would otherwise close the same descriptor number a second
    // time.
    m_fd = -1;
    if (ok) return true;
    Abandon();
    errno = error;
    return false;
}

bool CFileReplacement::Rename() { return RenameOver(true); }

bool CFileReplacement::RenameToNewFile() { return RenameOver(false); }

bool CFileReplacement::RenameOver(bool bReplace) {
    // Refuses to rename before Write has closed the file, or when nothing was created.
    if (m_temporary.empty() || m_fd >= 0) {
        errno = EBADF;
        return false;
    }
    // Both calls check and rename in one step; with RENAME_NOREPLACE an existing target makes the
    // call fail instead of being replaced.
    const int done = bReplace ? ::rename(m_temporary.c_str(), m_path.c_str())
                              : ::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_path.c_str(), RENAME_NOREPLACE);
    if (done == 0) {
        // The temporary name no longer exists, so the destructor must have nothing left to remove.
        m_temporary.clear();
        return true;
    }
    Abandon();
    return false;
}

void CFileReplacement::Abandon() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        // Removing the file may change errno, and callers still need the reason of the step that
        // failed.
        const int saved = errno;
        ::unlink(m_temporary.c_str());
        errno = saved;
        m_temporary.clear();
    }
}

bool ReplaceFileWith(const std::string& strPath, std::string_view text, CFileReplacement::Kind kind) {
    CFileReplacement file;
    return file.Create(strPath, kind) && file.Commit(text);
}

int RemoveLeftoverReplacements(const std::string& strFolder) {
    DIR* dir = ::opendir(strFolder.c_str());
    if (!dir) return 0;
    const long self = static_cast<long>(::getpid());
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const long pid = TemporaryFileProcess(entry->d_name);
        // Files with this process's own id count as leftovers, since an earlier process may have
        // had the same id.
        if (pid == 0 || (pid != self && ProcessRuns(pid))) continue;
        if (::unlink((strFolder + "/" + entry->d_name).c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}
