// A file that others read, written whole or not at all: its text goes to a
// temporary file in the file's folder, which is renamed over the file's name
// once it is written and closed. A failed write (a full disk, a file that
// cannot be created) keeps the file that stood there, byte for byte, and
// removes the temporary file; a process that is killed meanwhile leaves its
// temporary file, which RemoveLeftoverReplacements removes later.
//
// Temporary files are named "<name>.vk-<pid>-<n>.tmp" after the process
// that writes them, so that one process never takes another's.
//
// The new file is a file of its own: a link or a file with permissions of
// its own that stood at the name is replaced, not written through, and the
// new file gets the permissions of any new file. A replacement made with
// kKeepTheFile instead writes through a link to the file it names, keeps
// the file's permissions and reaches the disk before the rename (files that
// the system itself reads back, such as its ini files).
#pragma once

#include <string>
#include <string_view>

class CFileReplacement {
public:
    CFileReplacement() = default;
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;
    // Removes the temporary file of a replacement not committed.
    ~CFileReplacement() { Abandon(); }

    enum Kind { kNewFile, kKeepTheFile };
    // Creates the temporary file for the path: false, with errno set, when
    // it cannot be created.
    bool Create(const std::string& strPath, Kind kind = kNewFile);
    // Writes the text to the temporary file, closes it and renames it over
    // the path. False, with errno set, when any step failed: the file at the
    // path is then as it was and the temporary file is gone. Commit is Write
    // and then Rename, which tell the steps apart.
    bool Commit(std::string_view text) { return Write(text) && Rename(); }
    bool Write(std::string_view text);
    bool Rename();
    // Rename for a file that did not stand at the path: false, with errno
    // EEXIST, when one stands there now (another program made it
    // meanwhile); it is kept and the temporary file is removed.
    bool RenameToNewFile();
    // Removes the temporary file (nothing when none was created).
    void Abandon();
    bool IsCreated() const { return m_fd >= 0; }

private:
    bool RenameOver(bool bReplace);

    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    bool m_bSync = false;
};

// Create and Commit in one: false, with errno set, when the file could not
// be replaced (the old one is kept).
bool ReplaceFileWith(const std::string& strPath, std::string_view text,
                     CFileReplacement::Kind kind = CFileReplacement::kNewFile);

// Removes the temporary files in the folder left by processes that no
// longer run (and by this one, which must have no replacement open in the
// folder); those of a process that runs are kept. The number removed.
int RemoveLeftoverReplacements(const std::string& strFolder);
