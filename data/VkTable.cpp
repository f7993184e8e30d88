/*
 * Helpers that word database exceptions, recognise duplicate-key errors, look up the sizes of text
 * columns and count characters.
 */
#include "VkTable.h"

#include <string>
#include <unordered_map>

CString VkDatabaseErrorText(const CDBException* e) {
    return CString::Sprintf("%d : %s - \"%s\"", static_cast<int>(e->m_nRetCode), e->m_strError, e->m_strStateNativeOrigin);
}

bool VkIsUniqueViolation(const CDBException* e) {
    // 23505 is the standard SQLSTATE for a unique violation; other states are judged by the
    // message, in lower case.
    if (e->m_strSqlState == "23505") return true;
    CString text = e->m_strError;
    text.MakeLower();
    return text.Find("unique constraint") >= 0 || text.Find("duplicate entry") >= 0 ||
           text.Find("duplicate key") >= 0;
}

namespace {

struct CColumnSize {
    const char* table;
    const char* column;
    int size;
};

const CColumnSize kColumnSizes[] = {
#include "VkColumnSizes.inc"
};

}  // namespace

int VkTextColumnSize(const char* table, const char* column) {
    static const std::unordered_map<std::string, int> sizes = [] {
        std::unordered_map<std::string, int> map;
        for (const CColumnSize& c : kColumnSizes) map[std::string(c.table) + '.' + c.column] = c.size;
        return map;
    }();
    const auto it = sizes.find(std::string(table) + '.' + column);
    // 0 means the column is not listed, not that it holds no text.
    return it == sizes.end() ? 0 : it->second;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é", bytes C3 A9, counts as
// 1.
int VkCharacterCount(const CString& text) {
    int count = 0;
    for (const char c : text.str())
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}
