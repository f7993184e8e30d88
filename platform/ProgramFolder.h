// The program folder (where the running executable lies, and with it the
// ini files, templates and helper programs), paths written the Windows way,
// and file copies.
#pragma once

#include "platform/CString.h"

// The folder of the running executable, without a trailing '/'.
CString GetProgramFolder();
// The full path of the running executable.
CString GetModuleFileName();
// The Windows form: the path copied into buffer (cut to size less one),
// returning the count copied. module is ignored (always the executable).
DWORD GetModuleFileName(const void* module, char* buffer, DWORD size);

// Tests point the program folder at a folder of their own; an empty text
// goes back to the executable's folder.
void SetProgramFolderForTesting(const CString& folder);

// A path written for Windows turned into ours: '\' becomes '/', repeated
// '/' become one (a leading "file://" is kept), and a folder named
// "Previews" in any case becomes "previews". Other names are unchanged.
CString ToPlatformPath(const char* windowsPath);
// A file in the program folder: the relative path (Windows form allowed)
// joined to the program folder.
CString ProgramFilePath(const char* relativePath);

// The user's own folder for files the programs write for them (scratch
// workbooks, printouts saved as PDF): $XDG_DATA_HOME/quorbell, else
// $HOME/.local/share/quorbell; created when missing, readable by the user
// alone (mode 0700). Empty when it cannot be created or is not the user's
// own folder.
CString GetUserDataFolder();

// Copies the bytes of src to dst; with failIfExists an existing dst is an
// error, otherwise it is overwritten. FALSE on failure (errno set).
BOOL CopyFile(const char* src, const char* dst, BOOL failIfExists);
// Removes a file; FALSE on failure (errno set).
BOOL DeleteFile(const char* path);
