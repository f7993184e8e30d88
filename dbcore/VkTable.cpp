/*
 * Holds the parts of the table mechanism that need no row class: error and refusal texts, and the
 * look-ups of column sizes, field labels and references. The look-ups answer from static lists,
 * sizes and references coming from included .inc files, and the maps are built at first use. The
 * reference maps keep pointers and views into their list, which must therefore stay unchanged for
 * the life of the process. CVkTable asks for sizes and references once per table object
 * (ColumnFacts), and for labels and error texts when it refuses a write or the database does.
 */
#include "dbcore/VkTable.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// Repeats the rounding of the literal by writing the text and reading it back: 2.00000049 is
// written "2.000000" and returns as 2.0.
double VkStoredDouble(double value) {
    const std::string text = CString::Sprintf("%f", value).str();
    double stored = value;
    // Not a number or infinite: no six-decimal form; the value as it is.
    if (std::from_chars(text.data(), text.data() + text.size(), stored).ec != std::errc()) return value;
    return stored;
}

// Only reads the exception; deleting it stays with the caller, as in TakeDatabaseError.
CString VkDatabaseErrorText(const CDBException* e) {
    // Nothing of the database's text helps a user who waited for a lock.
    if (e->IsLockWaitTimeout()) return CDBException::kLockWaitTimeoutText;
    return CString::Sprintf("%d : %s - \"%s\"", static_cast<int>(e->m_nRetCode), e->m_strError, e->m_strStateNativeOrigin);
}

CString VkAliasedColumnList(const CString& strColumns, const CString& strPrefix, CStringArray* pColumns) {
    CStringArray columns;
    CStringListUtil util;
    // The separator includes the blank: "a,b" would stay one piece and be quoted as a single name.
    util.SplitString(strColumns, ", ", columns, FALSE);
    // Copied before the markers go on, because ReadRows matches these bare names against the
    // bindings and the result columns.
    if (pColumns) pColumns->Copy(columns);
    // Each joint closes one name and opens the next; the text around the call supplies the first
    // opening and the last closing marker.
    return strPrefix + "|s|" + util.JoinStringArray("|e|, " + strPrefix + "|s|", columns) + "|e|";
}

// SQLSTATE 23000 also covers other broken constraints, such as a foreign key, so apart from 23505
// the message decides. It is lowered first, since SQLite writes "UNIQUE" in capitals.
bool VkIsUniqueViolation(const CDBException* e) {
    if (e->m_strSqlState == "23505") return true;
    CString text = e->m_strError;
    text.MakeLower();
    return text.Find("unique constraint") >= 0 || text.Find("duplicate entry") >= 0 ||
           text.Find("duplicate key") >= 0;
}

// The key is "table.column". The assignment lets the later of two entries for the same column win.
CVkColumnSizeMap::CVkColumnSizeMap(const CVkColumnSize* pBegin, const CVkColumnSize* pEnd) {
    for (const CVkColumnSize* c = pBegin; c != pEnd; ++c)
        m_sizes[std::string(c->table) + '.' + c->column] = {c->size, c->bytes};
}

int CVkColumnSizeMap::Get(const char* table, const char* column) const {
    const auto it = m_sizes.find(std::string(table) + '.' + column);
    // Zero reads as "no limit": TooLongErrors skips such a column.
    return it == m_sizes.end() ? 0 : it->second.first;
}

bool CVkColumnSizeMap::InBytes(const char* table, const char* column) const {
    const auto it = m_sizes.find(std::string(table) + '.' + column);
    return it != m_sizes.end() && it->second.second;
}

// A linear scan in which the first match wins. The pointer returned belongs to the list, so the
// caller does not free it.
const char* VkFindFieldLabel(const CVkFieldLabel* pBegin, const CVkFieldLabel* pEnd, const char* table,
                             const char* column) {
    for (const CVkFieldLabel* f = pBegin; f != pEnd; ++f)
        if (std::strcmp(f->table, table) == 0 && std::strcmp(f->column, column) == 0) return f->label;
    return nullptr;
}

// Filled at the first call and handed out by reference; VkFindReference returns pointers to its
// elements.
const std::vector<CVkReference>& VkReferences() {
    static const std::vector<CVkReference> references = {
#include "dbcore/VkReferences.inc"
    };
    return references;
}

namespace {

// A table's name and a column's, as a key of the references.
using CVkColumnKey = std::pair<std::string_view, std::string_view>;
struct CVkColumnKeyHash {
    size_t operator()(const CVkColumnKey& key) const {
        // The standard library has no hash for a pair. The shifts make the order of the two names
        // count; a plain xor would give a table and column of the same name the hash 0.
        const size_t h = std::hash<std::string_view>()(key.first);
        return h ^ (std::hash<std::string_view>()(key.second) + 0x9e3779b9 + (h << 6) + (h >> 2));
    }
};

}  // namespace

const CVkReference* VkFindReference(const char* table, const char* column) {
    // Every write looks up every column of its row: by table and column,
    // the list read once.
    static const std::unordered_map<CVkColumnKey, const CVkReference*, CVkColumnKeyHash> byColumn = [] {
        // The keys are views of the names in the static list, so no text is copied. Of two entries
        // for the same column, emplace keeps the first.
        std::unordered_map<CVkColumnKey, const CVkReference*, CVkColumnKeyHash> map;
        for (const CVkReference& reference : VkReferences())
            map.emplace(CVkColumnKey(reference.table, reference.column), &reference);
        return map;
    }();
    const auto it = byColumn.find(CVkColumnKey(table, column));
    return it == byColumn.end() ? nullptr : it->second;
}

CString VkRowGoneText(const char* noun) { return CString::Sprintf("The %s was deleted by another user.", noun); }

CString VkParentGoneText(const CVkReference& reference) { return VkRowGoneText(reference.noun); }

const char* VkRowNoun(const char* table) {
    static const std::unordered_map<std::string_view, const char*> byTarget = [] {
        std::unordered_map<std::string_view, const char*> map;
        // Many columns can name the same target; emplace keeps the noun of the first, so the order
        // of the list decides the word used in messages.
        for (const CVkReference& reference : VkReferences()) map.emplace(reference.target, reference.noun);
        return map;
    }();
    const auto it = byTarget.find(table);
    // On nullptr the table falls back on its own Noun (RowNoun).
    return it == byTarget.end() ? nullptr : it->second;
}

namespace {

const CVkColumnSize kColumnSizes[] = {
#include "dbcore/VkColumnSizes.inc"
};

// The fields of the desktop windows, by the labels the windows give them.
// {table, column, label}
const CVkFieldLabel kFieldLabels[] = {
    {"holds", "description", "Description"},
    {"terms", "term_name", "Term"},
    {"qb_sports", "sport_name", "Sport Name"},
    {"data_templates", "data_template_name", "Template Name"},
    {"facilities", "facility_name", "Facility Name"},
    {"facilities", "facility_abbreviation", "Abbreviation"},
    {"facilities", "city", "City"},
    // A new facility's supervisor is the site's contact of the web settings.
    {"facilities", "supervisor_name", "Contact Name"},
    {"facilities", "supervisor_email", "Email Address"},
    {"playing_areas", "playing_area_name", "Playing Area"},
    {"playing_areas", "area_abbreviation", "Abbreviation"},
    {"qb_leagues", "league_name", "League Name"},
    {"qb_day_of_plays", "dop_name", "Day of Play"},
    {"qb_brackets", "bracket_name", "Bracket Name"},
    {"qb_brackets", "bracket_abbreviation", "Bracket Abbreviation"},
    {"qb_divisions", "division_name", "Division Name"},
    {"qb_teams", "team_name", "Team Name"},
    {"desktop_users", "user_name", "User ID"},
    {"desktop_users", "last_name", "Last Name"},
    {"desktop_users", "first_name", "First Name"},
    {"categories", "category_name", "Category Name"},
    {"categories", "block_code", "Internal Block Code"},
    {"qb_web_setting_mains", "contact_name", "Contact Name"},
    {"qb_web_setting_mains", "email_address", "Email Address"},
    {"qb_web_setting_mains", "home_page", "Home Page"},
    {"qb_web_setting_mains", "company_name", "Company Name"},
    {"qb_web_setting_mains", "first_logo", "First Logo"},
    {"qb_web_setting_mains", "hyperlink_one", "Hyperlink"},
    {"qb_web_setting_mains", "second_logo", "Second Logo"},
    {"qb_web_setting_mains", "hyperlink_two", "Hyperlink"},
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
    {"participants", "comments", "Comments"},
    {"qb_game_of_the_days", "comments", "Comments"},
    {"qb_web_setting_mains", "message", "Introductory Message"},
};

const CVkColumnSizeMap& MainColumnSizes() {
    // Copies the list into a map at the first call, so each later question about a size is a hash
    // look-up rather than a scan.
    static const CVkColumnSizeMap sizes(std::begin(kColumnSizes), std::end(kColumnSizes));
    return sizes;
}

}  // namespace

int VkTextColumnSize(const char* table, const char* column) { return MainColumnSizes().Get(table, column); }

bool VkTextColumnSizeInBytes(const char* table, const char* column) {
    return MainColumnSizes().InBytes(table, column);
}

CString VkFieldLabel(const char* table, const char* column) {
    const char* label = VkFindFieldLabel(std::begin(kFieldLabels), std::end(kFieldLabels), table, column);
    return label ? CString(label) : CString(column);
}

int VkCharacterCount(const CString& text) {
    int count = 0;
    // In UTF-8 every byte after the first of a character has the top bits 10, which the mask 0xC0
    // isolates. An e with an acute accent is the bytes C3 A9: C3 counts, A9 does not, which makes
    // one character.
    for (const char c : text.str())
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}
