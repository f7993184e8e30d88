// Private-profile (ini) files with the Windows rules: section and key names
// compare without regard to case, a missing entry gives the default, values
// lose their surrounding blanks (and one pair of matching quotes), and a
// value longer than the buffer is cut to the buffer size less one.
//
// Every call reads the file afresh (another program may have changed it).
// A write keeps every other line of the file as it was (comments, unknown
// sections, line ends) and replaces the file atomically: the new text goes
// to a temporary file in the same folder, which is then renamed over it.
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"

// The value of key in section, or the default (NULL counts as "", trailing
// blanks removed) when the file, the section or the key is missing. Returns
// the number of characters copied, not counting the terminating zero.
// A NULL section lists the section names, a NULL key the keys of the
// section: each name ends with a zero and the list with a second zero.
// A list longer than the buffer is cut to size - 2 characters and closed
// by two zeros, and size - 2 is returned (see GetPrivateProfileSection).
DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* path);

// The leading decimal integer of the value (with a sign), 0 when the value
// does not start with one, the default when the entry is missing.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* path);

// Sets key = value in section, adding the section and key as needed. A NULL
// value or a NULL key deletes the key; a NULL key deletes the section with
// all its lines. Returns FALSE (errno set) when the file cannot be written
// or section is NULL, and FALSE (EINVAL) for a text that would not read
// back: a line break anywhere, an empty name, a section name holding "]",
// a key that starts with "[" or ";" or holds "=".
//
// The read-modify-write holds a lock that every writer takes, in this
// process and in others (an exclusive flock on the file's folder), so that
// concurrent writers of one file lose no change.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* path);
// Tests: called by a write between reading the file and replacing it
// (with the lock held); nullptr for none.
void SetProfileWriteHookForTesting(void (*afterLoad)());

// The "key=value" lines of a section, each ending with a zero, the list with
// a second zero. Returns the count of characters copied without the last zero.
// When the list does not fit, the buffer holds its first size - 2
// characters and two zeros and size - 2 is returned (0, with one zero, for
// a buffer of one character). Nothing is written past size.
DWORD GetPrivateProfileSection(const char* section, char* buffer, DWORD size, const char* path);
// The section names, in the same list form.
DWORD GetPrivateProfileSectionNames(char* buffer, DWORD size, const char* path);

// Convenience forms without a length limit.
CString GetProfileText(const char* section, const char* key, const char* defaultValue, const char* path);
// The section names, or the "key=value" lines of a section, in file order.
void GetProfileSectionNames(CStringArray& names, const char* path);
void GetProfileSectionLines(const char* section, CStringArray& lines, const char* path);
