/*
 * Finds a version marker in a file's raw bytes and keeps its numbers in packed form. Create reads
 * the whole file, tries the text after each occurrence of the key with ParseMarker, and stops at
 * the first one that parses. ParseMarker cuts the text at the semicolon, picks values out with
 * Field and packs versions with ParseQuad. The members are set only on success, and m_pVersionData
 * doubles as the loaded flag that the version getters test.
 */
#include "desktop/core/FileVersionInfo.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The key is put together at run time so that the reader's own program does
// not hold it twice.
std::string MarkerKey() { return std::string("VK_VERSION") + "_INFO "; }

bool ParseQuad(const std::string& text, uint32_t& ms, uint32_t& ls) {
    unsigned long part[4];
    int used = 0;
    if (std::sscanf(text.c_str(), "%lu.%lu.%lu.%lu%n", &part[0], &part[1], &part[2], &part[3], &used) != 4 ||
        used != static_cast<int>(text.size()))
        return false;
    for (unsigned long p : part)
        if (p > 0xFFFF) return false;
    ms = static_cast<uint32_t>(part[0] << 16 | part[1]);
    ls = static_cast<uint32_t>(part[2] << 16 | part[3]);
    return true;
}

// The value of "name=" in a blank-separated list ended by ';'.
bool Field(const std::string& text, const char* name, std::string& value) {
    const std::string key = std::string(name) + "=";
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(pos, end - pos);
        // The key includes the "=" and must start the item, so a longer name that merely begins or
        // ends the same does not match. A doubled blank gives an empty item, which is passed over.
        if (item.compare(0, key.size(), key) == 0) {
            value = item.substr(key.size());
            return true;
        }
        pos = end + 1;
    }
    return false;
}

}  // namespace

void CFileVersionInfo::Reset() {
    m_strFileName.Empty();
    m_dwTranslation = 0;
    m_FixedInfo = VkFixedFileInfo();
    m_pVersionData.reset();
}

bool CFileVersionInfo::ParseMarker(const CString& strText, VkFixedFileInfo& info, uint32_t& translation) {
    std::string text = strText.str();
    const size_t end = text.find(';');
    if (end == std::string::npos) return false;
    text.resize(end);
    std::string product, file, trans;
    VkFixedFileInfo fixed;
    if (!Field(text, "product", product) || !ParseQuad(product, fixed.dwProductVersionMS, fixed.dwProductVersionLS))
        return false;
    if (Field(text, "file", file) && !ParseQuad(file, fixed.dwFileVersionMS, fixed.dwFileVersionLS)) return false;
    fixed.dwSignature = 0xFEEF04BD;
    fixed.dwStrucVersion = 0x00010000;
    // Set before the translation is checked, so a caller may use info only when the result is
    // true.
    info = fixed;
    // Without a translation table the data does not count.
    if (!Field(text, "translation", trans) || trans.size() != 8 ||
        trans.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    // Written as the language (4 digits) then the code page (4 digits).
    const unsigned long language = std::stoul(trans.substr(0, 4), nullptr, 16);
    const unsigned long codePage = std::stoul(trans.substr(4, 4), nullptr, 16);
    // The order is swapped in the packed value: "040904b0" has language 0x0409 and code page
    // 0x04b0, giving 0x04b00409.
    translation = static_cast<uint32_t>(codePage << 16 | language);
    return true;
}

BOOL CFileVersionInfo::Create(const CString& strPath) {
    // Done first, so a failed Create leaves nothing of an earlier file behind.
    Reset();
    std::ifstream in(strPath.str(), std::ios::binary);
    if (!in) return FALSE;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = MarkerKey();
    // The key can also occur in bytes that are no marker, so a rejected hit moves the search on by
    // one byte instead of ending it.
    for (size_t pos = bytes.find(key); pos != std::string::npos; pos = bytes.find(key, pos + 1)) {
        const size_t start = pos + key.size();
        size_t stop = bytes.find('\0', start);
        if (stop == std::string::npos) stop = bytes.size();
        // Bounds the text taken when no zero byte follows soon after the key.
        if (stop - start > 200) continue;
        const CString text(bytes.substr(start, stop - start));
        VkFixedFileInfo info;
        uint32_t translation = 0;
        if (!ParseMarker(text, info, translation)) continue;
        m_pVersionData = std::make_unique<CString>(text);
        m_FixedInfo = info;
        m_dwTranslation = translation;
        m_strFileName = strPath;
        return TRUE;
    }
    return FALSE;
}

CString CFileVersionInfo::GetProductVersion() const {
    if (!m_pVersionData) return CString();
    // Undoes the packing: 196609 gives 3 from the high half and 1 from the low half.
    return CString::Sprintf("%d.%d.%d.%d", m_FixedInfo.dwProductVersionMS >> 16, m_FixedInfo.dwProductVersionMS & 0xFFFF,
                            m_FixedInfo.dwProductVersionLS >> 16, m_FixedInfo.dwProductVersionLS & 0xFFFF);
}

CString CFileVersionInfo::GetFileVersion() const {
    if (!m_pVersionData) return CString();
    return CString::Sprintf("%d.%d.%d.%d", m_FixedInfo.dwFileVersionMS >> 16, m_FixedInfo.dwFileVersionMS & 0xFFFF,
                            m_FixedInfo.dwFileVersionLS >> 16, m_FixedInfo.dwFileVersionLS & 0xFFFF);
}
