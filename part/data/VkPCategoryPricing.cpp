/*
 * Keeps the price grid in memory between reading it from the price tables and writing it back.
 * Load must come first: it builds the columns, then one row per contract, and keeps a copy of the
 * cells as read. SetPrice changes only the cells in memory, and Save writes those that differ from
 * the copy, checking each against the stored price first. m_kinds runs parallel to m_columns, and
 * the rows of m_cells and m_read follow m_contracts, so an index found in one is valid in the
 * others.
 */
#include "part/data/VkPCategoryPricing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Odbc.h"
#include "part/data/VkPMemberCategories.h"
#include "part/data/VkPMemberContracts.h"
#include "part/data/VkPMemberPriceTable.h"
#include "part/data/VkPMemberPrices.h"
#include "part/data/VkPMemberSubCategories.h"

const char* const CVkPCategoryPricing::kDefaultHeading = "<Default>";
const char* const CVkPCategoryPricing::kAllArea = "<All>";

// For the kinds Contract, Default, Category, SubCategory, SubCategory, Category, column 1 gives 2,
// 3, 4 and 5, column 2 gives 3 and 4, and column 5 gives nothing. The edited column itself is not
// in the result.
std::vector<int> VkPPriceFillTargets(const std::vector<VkPPriceColumnKind>& kinds, int nColumn) {
    std::vector<int> targets;
    if (nColumn < 0 || nColumn >= static_cast<int>(kinds.size())) return targets;
    const int count = static_cast<int>(kinds.size());
    switch (kinds[size_t(nColumn)]) {
    case VkPPriceColumnKind::Default:
        for (int c = 0; c < count; ++c)
            if (kinds[size_t(c)] == VkPPriceColumnKind::Category || kinds[size_t(c)] == VkPPriceColumnKind::SubCategory)
                targets.push_back(c);
        break;
    case VkPPriceColumnKind::Category:
        // The run ends at the first column that is no sub-category, so this relies on Load placing
        // sub-categories directly behind their category.
        for (int c = nColumn + 1; c < count && kinds[size_t(c)] == VkPPriceColumnKind::SubCategory; ++c)
            targets.push_back(c);
        break;
    default: break;
    }
    return targets;
}

// On false strPrice is left untouched; the callers that must keep a text that is no amount pass a
// separate variable and copy it only on true.
bool VkPPriceText(CString strTyped, CString& strPrice) {
    strTyped.Trim();
    if (strTyped.IsEmpty()) {
        strPrice.Empty();
        return true;
    }
    std::string text = strTyped.str();
    // One leading "$" is dropped. A lone "$" leaves an empty text, which is refused below, unlike
    // an empty input, which is a valid empty price.
    if (text[0] == '$') text.erase(0, 1);
    double amount = 0;
    const char* end = text.data() + text.size();
    // from_chars takes a point as decimal sign whatever the locale is. In the fixed form "1e3"
    // stops at the "e" and "1,50" at the comma, so ptr != end refuses both. The sign needs its own
    // test because "-5" would parse, and isfinite is there for "inf" and "nan", which parse too.
    const auto [ptr, ec] = std::from_chars(text.data(), end, amount, std::chars_format::fixed);
    if (text.empty() || text[0] == '-' || text[0] == '+' || ec != std::errc() || ptr != end || !std::isfinite(amount))
        return false;
    // Rounds to whole cents: 12.346 becomes 1234.6, then 1235, then 12.35.
    amount = std::round(amount * 100) / 100;
    strPrice = CString::Sprintf("$%.2f", amount);
    return true;
}

VkPPriceSave VkPSetPriceAsRead(CVkPMemberPrices& prices, const CString& strContract, const CString& strArea,
                               const CString& strRead, const CString& strPrice) {
    CString stored, read = strRead, shown;
    bool found = false;
    // The final true asks for the read under lock, so the price compared here cannot change before
    // SetPrice writes it; this needs the caller's transaction to be open. found is not looked at:
    // a row that is absent and one with an empty price are treated alike.
    if (!prices.FindPrice(strContract, strArea, stored, found, true)) return VkPPriceSave::Failed;
    // Both sides are brought to the same pattern, so a stored "12.5" against a read "$12.50" does
    // not count as another user's change.
    if (VkPPriceText(stored, shown)) stored = shown;
    if (VkPPriceText(read, shown)) read = shown;
    if (stored != read) return VkPPriceSave::Changed;
    return prices.SetPrice(strContract, strArea, strPrice) ? VkPPriceSave::Written : VkPPriceSave::Failed;
}

CVkPCategoryPricing::CVkPCategoryPricing(CDatabase* pMemberDatabase, int nDatabaseType)
    : m_pDatabase(pMemberDatabase), m_nDatabaseType(nDatabaseType) {}

bool CVkPCategoryPricing::IsEditable(int nColumn) const {
    if (nColumn < 0 || nColumn >= static_cast<int>(m_columns.size())) return false;
    const CVkPPriceColumn& c = m_columns[size_t(nColumn)];
    // A column whose table is missing stays editable, as Save can make the table; a refused one
    // does not.
    return c.kind != VkPPriceColumnKind::Contract && !c.refused;
}

// Everything from an earlier Load is dropped first. After false the members hold only what was
// read up to the error, so the grid is to be used only after true.
bool CVkPCategoryPricing::Load() {
    m_columns.clear();
    m_kinds.clear();
    m_contracts.clear();
    m_cells.clear();
    m_read.clear();
    m_strRefused.Empty();
    m_strLastError.Empty();
    if (!m_pDatabase) {
        m_strLastError = "No member database is open: the category prices cannot be shown.";
        return false;
    }
    // The contract and "<Default>" columns always take the indexes 0 and 1; the loops over price
    // columns, here and in Save, start at 2 for that reason.
    CVkPPriceColumn contract;
    contract.heading = "Category";
    m_columns.push_back(contract);
    CVkPPriceColumn byDefault;
    byDefault.kind = VkPPriceColumnKind::Default;
    byDefault.heading = kDefaultHeading;
    m_columns.push_back(byDefault);

    CVkPMemberCategories categories(m_pDatabase, m_nDatabaseType);
    if (categories.SelectOrdered() < 0) {
        m_strLastError = categories.GetLastError();
        return false;
    }
    CVkPMemberSubCategories subCategories(m_pDatabase, m_nDatabaseType);
    CStringArray refused;
    for (int i = 0; i < categories.GetSize(); ++i) {
        const CVkPMemberCategory& category = *categories.GetAt(i);
        CVkPPriceColumn column;
        column.kind = VkPPriceColumnKind::Category;
        column.heading = kAllArea;
        column.category = category.GetCategory();
        column.tableName = category.GetTableName();
        column.area = kAllArea;
        // Tested before the name reaches any query; a refused column is skipped by the price reads
        // below, by SetPrice and by Save.
        column.refused = !IsMemberPriceTableName(column.tableName);
        if (column.refused)
            refused.Add(CString::Sprintf("%s (price table \"%s\")", column.category.GetString(),
                                         column.tableName.GetString()));
        else {
            // A category whose table is gone shows no prices; the others
            // stay as they are.
            const int exists = MemberPriceTableExists(*m_pDatabase, m_nDatabaseType, column.tableName, m_strLastError);
            // Negative is a database error and ends the load; 0 means the table is not there.
            if (exists < 0) return false;
            column.missing = exists == 0;
        }
        m_columns.push_back(column);
        if (subCategories.SelectOfCategory(column.category) < 0) {
            m_strLastError = subCategories.GetLastError();
            return false;
        }
        // The category's column is reused for its sub-categories, which so take over its category,
        // table name and the refused and missing flags; only kind, heading and area change.
        column.kind = VkPPriceColumnKind::SubCategory;
        for (int s = 0; s < subCategories.GetSize(); ++s) {
            column.heading = column.area = subCategories.GetAt(s)->GetSubCategory();
            m_columns.push_back(column);
        }
    }
    for (const CVkPPriceColumn& c : m_columns) m_kinds.push_back(c.kind);
    if (refused.GetSize() > 0) {
        m_strRefused = "The prices of these categories cannot be shown or changed, as their price tables have names "
                       "that are not allowed:";
        for (const CString& r : refused) m_strRefused += "\r\n" + r;
    }

    CVkPMemberContracts contracts(m_pDatabase, m_nDatabaseType);
    if (!contracts.SelectContractNames(m_contracts)) {
        m_strLastError = contracts.GetLastError();
        return false;
    }
    for (const CString& name : m_contracts) {
        std::vector<CString> row(m_columns.size());
        row[0] = name;
        for (size_t c = 2; c < m_columns.size(); ++c) {
            // Such cells stay empty in both m_cells and m_read.
            if (m_columns[c].refused || m_columns[c].missing) continue;
            CVkPMemberPrices prices(m_pDatabase, m_nDatabaseType, m_columns[c].tableName);
            bool found = false;
            // One lookup per cell: 20 contracts and 15 readable price columns make 300 calls.
            if (!prices.FindPrice(name, m_columns[c].area, row[c], found)) {
                m_strLastError = prices.GetLastError();
                return false;
            }
            // Shown in the dialog's pattern; a stored text that is no amount
            // is shown as it is.
            CString shown;
            if (VkPPriceText(row[c], shown)) row[c] = shown;
        }
        m_cells.push_back(row);
    }
    // The copy is taken after the prices were put into the shown pattern, so a stored "12.5" shown
    // as "$12.50" is no change that Save would write.
    m_read = m_cells;
    return true;
}

std::vector<int> CVkPCategoryPricing::SetPrice(int nRow, int nColumn, const CString& strTyped) {
    std::vector<int> changed;
    m_strLastError.Empty();
    if (nRow < 0 || nRow >= GetRowCount() || !IsEditable(nColumn)) {
        m_strLastError = "This cell takes no price.";
        return changed;
    }
    CString price;
    // An empty text passes as a price, so clearing a cell clears the cells it fills as well.
    if (!VkPPriceText(strTyped, price)) {
        m_strLastError.Format("\"%s\" is not a price.", strTyped.GetString());
        return changed;
    }
    std::vector<CString>& row = m_cells[size_t(nRow)];
    row[size_t(nColumn)] = price;
    changed.push_back(nColumn);
    for (int c : VkPPriceFillTargets(m_kinds, nColumn)) {
        // Typing "5" into "<Default>" puts "$5.00" into every price column of the row except the
        // refused ones.
        if (m_columns[size_t(c)].refused) continue;
        row[size_t(c)] = price;
        changed.push_back(c);
    }
    return changed;
}

bool CVkPCategoryPricing::Save() {
    m_strLastError.Empty();
    m_bLastErrorStale = false;
    if (!m_pDatabase) {
        m_strLastError = "No member database is open: the category prices cannot be saved.";
        return false;
    }
    // The test that decides what is written. It compares with m_read, which stays as it is until
    // the commit has succeeded, so a repeated attempt picks the same cells.
    const auto changed = [&](size_t r, size_t c) {
        return !m_columns[c].refused && m_cells[r][c] != m_read[r][c];
    };
    // The missing tables that get a price are made first: a table is made
    // outside the transaction (some engines commit at DDL).
    std::vector<CString> made;
    // Appends to m_strLastError, so the reason for the failure must be set before this is called.
    const auto dropMade = [&] {
        for (const CString& table : made) {
            int nRetCode = 0;
            CString error;
            if (!DropMemberPriceTable(*m_pDatabase, m_nDatabaseType, table, nRetCode, error))
                m_strLastError += "\r\nThe price table " + table + " could not be dropped: " + error;
        }
    };
    for (size_t c = 2; c < m_columns.size(); ++c) {
        const CString& table = m_columns[c].tableName;
        // A category and its sub-categories share one table, so a table already made for one
        // column is not made again for the next.
        if (!m_columns[c].missing || std::find(made.begin(), made.end(), table) != made.end()) continue;
        bool needed = false;
        // An empty price alone does not call for a table.
        for (size_t r = 0; r < m_cells.size() && !needed; ++r) needed = changed(r, c) && !m_cells[r][c].IsEmpty();
        if (!needed) continue;
        CString error;
        if (!CreateMemberPriceTable(*m_pDatabase, m_nDatabaseType, table, error)) {
            m_strLastError.Format("The price table of %s could not be made: %s", m_columns[c].category.GetString(),
                                  error.GetString());
            dropMade();
            return false;
        }
        made.push_back(table);
    }
    // A deadlock the database broke runs the whole write again, each price
    // read anew (the tables made above stay for every attempt).
    const bool ok = CDBTransaction::Run(*m_pDatabase, [&](CDBTransaction& transaction) {
        // This body can run more than once, so the error and the stale flag of a broken attempt
        // are cleared at the start of each.
        m_strLastError.Empty();
        m_bLastErrorStale = false;
        if (!transaction.IsActive()) {
            m_strLastError = transaction.NotBegunText();
            return false;
        }
        for (size_t r = 0; r < m_cells.size(); ++r)
            for (size_t c = 2; c < m_columns.size(); ++c) {
                const CVkPPriceColumn& column = m_columns[c];
                if (!changed(r, c)) continue;
                // A table still missing gets no price (only empty ones).
                if (column.missing && std::find(made.begin(), made.end(), column.tableName) == made.end()) continue;
                CVkPMemberPrices prices(m_pDatabase, m_nDatabaseType, column.tableName);
                // The first price that is changed by others or fails ends the attempt by returning
                // before Commit, so the prices already set in it are not kept.
                switch (VkPSetPriceAsRead(prices, m_contracts[r], column.area, m_read[r][c], m_cells[r][c])) {
                case VkPPriceSave::Written: break;
                case VkPPriceSave::Changed:
                    m_strLastError.Format("The price of %s, %s for the contract %s: %s", column.category.GetString(),
                                          column.area.GetString(), m_contracts[r].GetString(),
                                          CVkPMemberPrices::kChangedByAnotherUserText);
                    m_bLastErrorStale = true;
                    return false;
                case VkPPriceSave::Failed:
                    m_strLastError.Format("The price of %s, %s for the contract %s was not saved: %s",
                                          column.category.GetString(), column.area.GetString(),
                                          m_contracts[r].GetString(), prices.GetLastError().GetString());
                    return false;
                }
            }
        if (!transaction.Commit()) {
            m_strLastError = "Could not commit the category prices.";
            return false;
        }
        return true;
    });
    if (!ok) {
        // Runs only after the transaction is over, and takes back the tables made for prices that
        // were not saved.
        dropMade();
        return false;
    }
    // Matched by table name, so all columns that share a new table lose the flag together.
    for (CVkPPriceColumn& column : m_columns)
        if (std::find(made.begin(), made.end(), column.tableName) != made.end()) column.missing = false;
    // The new baseline: a second Save writes only what is typed from here on.
    m_read = m_cells;
    return true;
}
