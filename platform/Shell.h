// Starting other programs. A program is started from an absolute path
// (a relative name means a file in the program folder) with a list of
// arguments: no shell, no search of PATH. It runs in a session of its own,
// detached from the caller, which never waits for it and is left no zombie.
//
// Results keep the shell's convention: a value above 32 is success, 32 or
// less is the reason for the failure, one of the codes below. The program
// gets no window of ours to show or hide, so a show command has no meaning
// here; its standard input is /dev/null, its output goes where ours goes.
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"

inline constexpr int SE_ERR_OUTOFRESOURCES = 0;  // out of memory or resources
inline constexpr int SE_ERR_FNF = 2;             // file not found
inline constexpr int SE_ERR_PNF = 3;             // path not found
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_OOM = 8;
inline constexpr int SE_ERR_BADFORMAT = 11;      // not a program that can run
inline constexpr int SE_ERR_SHARE = 26;
inline constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
inline constexpr int SE_ERR_DDETIMEOUT = 28;
inline constexpr int SE_ERR_DDEFAIL = 29;
inline constexpr int SE_ERR_DDEBUSY = 30;
inline constexpr int SE_ERR_NOASSOC = 31;
inline constexpr int SE_ERR_DLLNOTFOUND = 32;
// What a successful start returns.
inline constexpr int SE_START_OK = 42;

// The prefix of every start failure message.
inline constexpr const char* kShellExecuteFailed = "Error: ShellExecute Falied";

// Starts program with the arguments (each one argument of the new process,
// taken literally). Backslashes in program become '/'. A relative name is a
// file in the program folder and must stay inside it: a name with ".." or
// one that resolves (through links) outside the folder is refused with
// SE_ERR_ACCESSDENIED. An absolute path, which only the configured external
// program and paths built on the program folder use, is started as given.
// When the file does not exist but its name ends in ".exe", the same name
// without ".exe" is started. Returns SE_START_OK, or a failure code; reason
// (when given) then receives the text to append to kShellExecuteFailed
// (empty on success).
int ShellExecuteOpen(const CString& program, const CStringArray& args, CString* reason = nullptr);

// Opens a document or address with the desktop's default program
// (/usr/bin/xdg-open). A missing local file gives SE_ERR_FNF, a desktop
// without that helper SE_ERR_NOASSOC.
int ShellOpenDocument(const CString& fileOrUrl, CString* reason = nullptr);

// Whether the desktop has a program that opens files of the MIME type
// ("application/pdf"), as /usr/bin/xdg-mime says; false without that helper.
// The opener itself only says that it started, not that anything opened.
bool HasDesktopApplicationFor(const CString& mimeType);

// The text appended to kShellExecuteFailed for a code: "\n" and the reason,
// plus "\n" and the program for a missing file; empty for codes without a
// text (and for success).
CString ShellExecuteReason(int code, const CString& program);
// kShellExecuteFailed followed by ShellExecuteReason.
CString ShellExecuteFailureMessage(int code, const CString& program);
// The failure code of a start that failed with errno err.
int ShellErrorFromErrno(int err);

// The absolute path that ShellExecuteOpen starts for program; empty for an
// empty name and for a relative name that leaves the program folder.
CString ResolveProgramPath(const CString& program);

// Splits a Windows-style argument text into arguments: blanks separate,
// double quotes group (a doubled quote inside quotes is one quote), and
// backslashes count only before a quote (2n+1 of them give n and a quote).
CStringArray SplitCommandLine(const char* text);
