// Reads the version information that a program or library of this system
// carries. A built file holds one marker text (platform/VersionMarker.cmake):
//
//   VK_VERSION_INFO product=<a.b.c.d> file=<a.b.c.d> translation=<8 hex digits>;
//
// which this reader finds by scanning the file. The numbers are kept in the
// fixed-information layout of the original resource (52 bytes: signature,
// structure version, file version high and low, product version high and
// low, flags mask, flags, system, type, subtype, date high and low), so the
// product version reads back as "%d.%d.%d.%d" of four 16-bit parts.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/CString.h"

struct VkFixedFileInfo {
    uint32_t dwSignature = 0;
    uint32_t dwStrucVersion = 0;
    uint32_t dwFileVersionMS = 0;
    uint32_t dwFileVersionLS = 0;
    uint32_t dwProductVersionMS = 0;
    uint32_t dwProductVersionLS = 0;
    uint32_t dwFileFlagsMask = 0;
    uint32_t dwFileFlags = 0;
    uint32_t dwFileOS = 0;
    uint32_t dwFileType = 0;
    uint32_t dwFileSubtype = 0;
    uint32_t dwFileDateMS = 0;
    uint32_t dwFileDateLS = 0;
};
static_assert(sizeof(VkFixedFileInfo) == 52, "the fixed information is 52 bytes");

class CFileVersionInfo {
public:
    CFileVersionInfo() { Reset(); }
    ~CFileVersionInfo() { Reset(); }
    CFileVersionInfo(const CFileVersionInfo&) = delete;
    CFileVersionInfo& operator=(const CFileVersionInfo&) = delete;

    // Forgets what was loaded.
    void Reset();
    // Loads the version information of the file; false (nothing loaded)
    // for a missing file, one without a marker, or a marker without a
    // translation.
    BOOL Create(const CString& strPath);
    // "%d.%d.%d.%d", or "" when nothing is loaded.
    CString GetProductVersion() const;
    CString GetFileVersion() const;
    const VkFixedFileInfo& GetFixedInfo() const { return m_FixedInfo; }
    uint32_t GetTranslation() const { return m_dwTranslation; }

    // Parses a marker text (without the leading key); false when it is not
    // one. Tests and Create use it.
    static bool ParseMarker(const CString& strText, VkFixedFileInfo& info, uint32_t& translation);

private:
    CString m_strFileName;
    std::unique_ptr<CString> m_pVersionData;
    uint32_t m_dwTranslation = 0;
    VkFixedFileInfo m_FixedInfo;
};
