/*
 * Starts programs and opens documents in processes of their own, and reports the outcome as a
 * shell-style code with a text. ShellExecuteOpen resolves the name and passes the path with its
 * arguments to SpawnDetached, whose errno goes through ShellErrorFromErrno to Finish;
 * ShellOpenDocument does the same with xdg-open as the program. HasDesktopApplicationFor instead
 * waits for its helper and reads what it prints. SplitCommandLine stands apart: it makes an
 * argument list from one text.
 */
#include "platform/Shell.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ProgramFolder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kOpenHelper = "/usr/bin/xdg-open";
// Says which program the desktop opens a kind of file with.
constexpr const char* kMimeHelper = "/usr/bin/xdg-mime";

bool EndsWithExe(const std::string& s) {
    if (s.size() < 4) return false;
    std::string tail = s.substr(s.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".exe";
}

// Follows links, so a link to a missing target counts as missing; a folder counts as existing.
bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Starts path with args in a new session through an intermediate child
// that ends at once, so the program is never a child of this process.
// Returns 0 or the errno of the failed start.
int SpawnDetached(const std::string& path, const std::vector<std::string>& args) {
    std::vector<std::string> argvText;
    argvText.push_back(path);
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once argvText is complete: a later push_back could move the
    // strings and leave argv dangling.
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (int rc = posix_spawn_file_actions_init(&actions)) return rc;
    if (int rc = posix_spawnattr_init(&attr)) {
        posix_spawn_file_actions_destroy(&actions);
        return rc;
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Descriptors from 3 up are closed in the new program, so it cannot hold our files, sockets or
    // pipes open.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t mask, defaults;
    sigemptyset(&mask);
    sigemptyset(&defaults);
    // An ignored signal stays ignored and a blocked one stays blocked across exec, so without this
    // reset and the empty mask the program could start deaf to SIGTERM or SIGINT.
    for (int sig : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &mask);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // The mask and the default actions set above take effect only through their flags here.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    int result = 0;
    int pipeFds[2];
    // Carries the result of posix_spawn back from the middle process, whose exit status is not
    // looked at.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        result = errno;
    } else {
        const pid_t middle = fork();
        if (middle == 0) {
            close(pipeFds[0]);
            pid_t child = 0;
            int rc = posix_spawn(&child, path.c_str(), &actions, &attr, argv.data(), environ);
            ssize_t ignored = write(pipeFds[1], &rc, sizeof rc);
            (void)ignored;
            // _exit runs no exit handlers and flushes no stdio buffers: those are copies of the
            // parent's, and their output would appear twice.
            _exit(0);
        }
        if (middle < 0) {
            result = errno;
            close(pipeFds[0]);
            close(pipeFds[1]);
        } else {
            // Our write end must go before the read: if the middle process died without writing,
            // the read would otherwise never see the end of the pipe.
            close(pipeFds[1]);
            int rc = 0;
            ssize_t n;
            do {
                n = read(pipeFds[0], &rc, sizeof rc);
            } while (n < 0 && errno == EINTR);
            close(pipeFds[0]);
            while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
            }
            // A short or empty read means that the middle process ended before it could report;
            // ShellErrorFromErrno turns ECHILD into SE_ERR_OUTOFRESOURCES by its default case.
            result = n == static_cast<ssize_t>(sizeof rc) ? rc : ECHILD;
        }
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// On success ShellExecuteReason has no text for the code, so a reason left over from an earlier
// call is cleared.
int Finish(int code, const CString& shown, CString* reason) {
    if (reason) *reason = ShellExecuteReason(code, shown);
    return code;
}

// The name without ".exe" when only that exists.
std::string WithoutMissingExe(std::string path) {
    // When "/p/Tool.EXE" is missing and "/p/Tool" exists, the latter is returned; when neither
    // exists the name stays as given and the start itself fails.
    if (!Exists(path) && EndsWithExe(path)) {
        std::string bare = path.substr(0, path.size() - 4);
        if (Exists(bare)) return bare;
    }
    return path;
}

// The path with its links and "." resolved as far as it exists.
fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : c;
}

// TRUE when path lies below folder (both canonical).
bool IsBelow(const fs::path& path, const fs::path& folder) {
    // Below "/p", the path "/p/a" gives "a"; "/p" itself gives "." and "/pq/a" gives "../pq/a",
    // which a comparison of text prefixes would wrongly accept.
    const fs::path rel = path.lexically_relative(folder);
    return !rel.empty() && rel != "." && *rel.begin() != "..";
}

}  // namespace

// Zero means opposite things on the two scales: errno 0 is success, while SE_ERR_OUTOFRESOURCES is
// also 0, so success needs its own case.
int ShellErrorFromErrno(int err) {
    switch (err) {
    case 0: return SE_START_OK;
    case ENOENT: return SE_ERR_FNF;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return SE_ERR_PNF;
    case EACCES:
    case EPERM:
    case EISDIR: return SE_ERR_ACCESSDENIED;
    case ENOMEM:
    case E2BIG: return SE_ERR_OOM;
    case ENOEXEC:
    case ELIBBAD: return SE_ERR_BADFORMAT;
    case ETXTBSY: return SE_ERR_SHARE;
    default: return SE_ERR_OUTOFRESOURCES;
    }
}

CString ResolveProgramPath(const CString& program) {
    std::string path = ToPlatformPath(program).str();
    if (path.empty()) return CString();
    // An absolute path is the configured program, started as given.
    if (path.front() == '/') return CString(WithoutMissingExe(path));
    // A relative name is a file in the program folder and never leaves it.
    for (const fs::path& part : fs::path(path))
        if (part == "..") return CString();
    const fs::path folder = Canonical(GetProgramFolder().str());
    path = WithoutMissingExe(GetProgramFolder().str() + "/" + path);
    // Checked after ".exe" may have been dropped, since the bare name can be a link of its own.
    // Both sides are canonical, so a link within the program folder's own path does not make its
    // files look outside.
    if (!IsBelow(Canonical(path), folder)) return CString();
    return CString(path);
}

int ShellExecuteOpen(const CString& program, const CStringArray& args, CString* reason) {
    // ResolveProgramPath returns empty for an empty name as well as for a refused one; this test
    // keeps the two codes apart.
    if (ToPlatformPath(program).IsEmpty()) return Finish(SE_ERR_FNF, program, reason);
    const CString path = ResolveProgramPath(program);
    if (path.IsEmpty()) return Finish(SE_ERR_ACCESSDENIED, program, reason);
    std::vector<std::string> list;
    for (const CString& a : args) list.push_back(a.str());
    return Finish(ShellErrorFromErrno(SpawnDetached(path.str(), list)), program, reason);
}

bool HasDesktopApplicationFor(const CString& mimeType) {
    if (!Exists(kMimeHelper)) return false;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy made by dup2 stays open across exec, while both original pipe ends close by
    // O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = kMimeHelper, query = "query", what = "default", type = mimeType.str();
    char* argv[] = {program.data(), query.data(), what.data(), type.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, kMimeHelper, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a write end, the loop below would never read the end of the output.
    close(out[1]);
    std::string answer;
    // The output is read to its end before waitpid, so the helper cannot block on a full pipe
    // while we wait for it.
    if (rc == 0) {
        char buffer[256];
        for (;;) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n > 0) answer.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR) break;
        }
    }
    close(out[0]);
    int status = 0;
    if (rc != 0) return false;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The answer names the program's desktop file; nothing when none is set.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && answer.find(".desktop") != std::string::npos;
}

int ShellOpenDocument(const CString& fileOrUrl, CString* reason) {
    std::string target = fileOrUrl.str();
    if (target.find("://") == std::string::npos) {
        target = ToPlatformPath(target.c_str()).str();
        if (!Exists(target)) return Finish(SE_ERR_FNF, fileOrUrl, reason);
    }
    if (!Exists(kOpenHelper)) return Finish(SE_ERR_NOASSOC, fileOrUrl, reason);
    return Finish(ShellErrorFromErrno(SpawnDetached(kOpenHelper, {target})), fileOrUrl, reason);
}

CString ShellExecuteReason(int code, const CString& program) {
    switch (code) {
    case 0: return "\nThe operating system is out of memory or resources.";
    case 2: return CString("\nThe specified file was not found.\n") + program;
    case 3: return "\nThe specified path was not found.";
    case 5: return "\nThe operating system denied access to the specified file.";
    case 8: return "\nThere was not enough memory to complete the operation.";
    case 11: return "\nThe .exe file is invalid (non-Win32\xC2\xAE .exe or error in .exe image).";
    case 26: return "\nA sharing violation occurred.";
    case 27: return "\nThe file name association is incomplete or invalid.";
    case 28: return "\nThe DDE transaction could not be completed because the request timed out.";
    case 29: return "\nThe DDE transaction failed.";
    case 30: return "\nThe DDE transaction could not be completed because other DDE transactions were being processed.";
    case 31:
        return "\nThere is no application associated with the given file name extension. This error will also be "
               "returned if you attempt to print a file that is not printable.";
    case 32: return "\nThe specified dynamic-link library was not found.";
    default: return CString();
    }
}

CString ShellExecuteFailureMessage(int code, const CString& program) {
    return CString(kShellExecuteFailed) + ShellExecuteReason(code, program);
}

CStringArray SplitCommandLine(const char* text) {
    CStringArray out;
    const std::string s = text ? text : "";
    const size_t n = s.size();
    size_t i = 0;
    for (;;) {
        while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= n) break;
        std::string arg;
        bool quoted = false;
        while (i < n) {
            const char c = s[i];
            if (!quoted && (c == ' ' || c == '\t')) break;
            if (c == '\\') {
                size_t end = i;
                while (end < n && s[end] == '\\') ++end;
                const size_t count = end - i;
                // Three backslashes and a quote give one backslash and a literal quote, consumed
                // here; two give one backslash and leave the quote for the next turn, where it
                // opens or closes a group.
                if (end < n && s[end] == '"') {
                    arg.append(count / 2, '\\');
                    if (count % 2) {
                        arg += '"';
                        ++end;
                    }
                } else {
                    // Backslashes before anything else stay as they are, so C:\dir needs no
                    // doubling.
                    arg.append(count, '\\');
                }
                i = end;
            } else if (c == '"') {
                if (quoted && i + 1 < n && s[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += c;
                ++i;
            }
        }
        // Added even when empty, so a pair of quotes alone gives an empty argument; an unclosed
        // quote runs to the end of the text.
        out.Add(CString(std::move(arg)));
    }
    return out;
}
