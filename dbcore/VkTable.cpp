#include "VkTable.h"

#include <cstring>
#include <string>
#include <unordered_map>

CString VkDatabaseErrorText(const CDBException* e) {
    return CString::Sprintf("%d : %s - \"%s\"", static_cast<int>(e->m_nRetCode), e->m_strError, e->m_strStateNativeOrigin);
}

CString VkAliasedColumnList(const CString& strColumns, const CString& strPrefix, CStringArray* pColumns) {
    CStringArray columns;
    CStringListUtil util;
    util.SplitString(strColumns, ", ", columns, FALSE);
    if (pColumns) pColumns->Copy(columns);
    return strPrefix + "|s|" + util.JoinStringArray("|e|, " + strPrefix + "|s|", columns) + "|e|";
}

bool VkIsUniqueViolation(const CDBException* e) {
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
    return it == sizes.end() ? 0 : it->second;
}

namespace {

// The fields of the desktop windows, by the labels the windows give them.
// {table, column, label}
const struct CFieldLabel {
    const char* table;
    const char* column;
    const char* label;
} kFieldLabels[] = {
    {"holds", "description", "Description"},
    {"terms", "term_name", "Term"},
    {"qb_sports", "sport_name", "Sport Name"},
    {"data_templates", "data_template_name", "Template Name"},
    {"facilities", "facility_name", "Facility Name"},
    {"facilities", "facility_abbreviation", "Abbreviation"},
    {"playing_areas", "playing_area_name", "Playing Area"},
    {"playing_areas", "area_abbreviation", "Abbreviation"},
    {"qb_leagues", "league_name", "League Name"},
    {"qb_day_of_plays", "dop_name", "Day of Play"},
    {"qb_brackets", "bracket_name", "Bracket Name"},
    {"qb_brackets", "bracket_abbreviation", "Bracket Abbreviation"},
    {"participants", "last_name", "Last Name"},
    {"participants", "first_name", "First Name"},
    {"participants", "mi", "MI"},
    {"participants", "email", "E-Mail"},
    {"participants", "phone", "Phone"},
    {"participants", "address_line_1", "Address 1"},
    {"participants", "address_line_2", "Address 2"},
    {"participants", "city", "City"},
    {"participants", "state", "State"},
    {"participants", "zip", "Zip"},
};

}  // namespace

CString VkFieldLabel(const char* table, const char* column) {
    for (const CFieldLabel& f : kFieldLabels)
        if (std::strcmp(f.table, table) == 0 && std::strcmp(f.column, column) == 0) return f.label;
    return column;
}

int VkCharacterCount(const CString& text) {
    int count = 0;
    for (const char c : text.str())
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}
