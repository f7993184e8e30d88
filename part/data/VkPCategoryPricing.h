// What the category pricing dialog does to the member database: the grid
// of prices (a row per contract; a column per member category, headed
// "<All>", followed by one per sub-category of it), read from each
// category's price table and written back on OK.
//
// Columns, left to right: the contract, "<Default>" (fills the whole row),
// then per category its "<All>" column (fills its sub-categories) and its
// sub-categories. Prices are held as the dialog shows them, in the pattern
// "$0.00"; a missing price is empty.
//
// Use: construct on the member database's connection (may be null: Load
// then fails with the reason) and its kind; Load; SetPrice for each typed
// cell (it applies the fill rule and says which cells changed); Save.
#pragma once

#include <vector>

#include "platform/CString.h"

class CDatabase;

enum class VkPPriceColumnKind { Contract, Default, Category, SubCategory };

// The columns of a row that a change of the column nColumn fills: every
// price column for "<Default>", the sub-categories that follow a category's
// column up to the next category, nothing for any other column.
std::vector<int> VkPPriceFillTargets(const std::vector<VkPPriceColumnKind>& kinds, int nColumn);

// A price as the dialog shows it: "$" and the amount with two decimals
// ("12.5" and "$12.5" give "$12.50"); empty stays empty. False when the
// text is no plain amount of 0 or more ("-5", "1e3").
bool VkPPriceText(CString strTyped, CString& strPrice);

class CVkPMemberPrices;

// The write of a price that a window read earlier as strRead, inside the
// save's transaction: the stored price of the contract and area is read
// under lock and must still be strRead (both compared in the form
// VkPPriceText gives; a text that is no amount as it is) for strPrice to be
// set. Changed writes nothing: another user's price since stays. Failed
// leaves the table's reason in its GetLastError.
enum class VkPPriceSave { Written, Changed, Failed };
VkPPriceSave VkPSetPriceAsRead(CVkPMemberPrices& prices, const CString& strContract, const CString& strArea,
                               const CString& strRead, const CString& strPrice);

struct CVkPPriceColumn {
    VkPPriceColumnKind kind = VkPPriceColumnKind::Contract;
    CString heading;
    // The category the column carries, the price table's name and the Area
    // of its rows ("<All>" or the sub-category) for the price columns.
    CString category;
    CString tableName;
    CString area;
    // The price table's name was refused: its prices are neither read nor
    // written.
    bool refused = false;
    // The price table is missing: the column shows no prices, and Save
    // makes the table when a price is typed.
    bool missing = false;
};

class CVkPCategoryPricing {
public:
    static const char* const kDefaultHeading;  // "<Default>"
    static const char* const kAllArea;          // "<All>"

    CVkPCategoryPricing(CDatabase* pMemberDatabase, int nDatabaseType);

    // Reads the columns, the contracts and their prices. False with the
    // reason in GetLastError (no member database, a database error).
    // Categories whose price table name is refused are loaded with empty,
    // refused columns and named in GetRefusedText.
    bool Load();
    // "The prices of these categories cannot be shown: ..." for the refused
    // categories, empty when there is none.
    CString GetRefusedText() const { return m_strRefused; }

    const std::vector<CVkPPriceColumn>& Columns() const { return m_columns; }
    int GetRowCount() const { return static_cast<int>(m_contracts.size()); }
    CString GetContract(int nRow) const { return m_contracts[size_t(nRow)]; }
    // The cell's price as shown ("" for the contract and "<Default>" cells
    // until a default is typed).
    CString GetPrice(int nRow, int nColumn) const { return m_cells[size_t(nRow)][size_t(nColumn)]; }
    bool IsEditable(int nColumn) const;

    // A price typed into a cell: stored as shown, then the fill rule
    // applied. Returns the columns of the row that changed (the cell
    // itself first); an amount it cannot read, or a cell that takes no
    // price, changes nothing and sets GetLastError.
    std::vector<int> SetPrice(int nRow, int nColumn, const CString& strTyped);

    // Writes every price that differs from what was read into the price
    // tables, all in one transaction (run again from its start when the
    // database ends it to break a deadlock): the row of the contract and
    // area is updated or, when there is none and the price is not empty,
    // added.
    // A missing price table that gets a price is made first (before the
    // transaction; dropped again when it fails). On success what was
    // written becomes what was read; on failure nothing is written and the
    // prices typed stay.
    bool Save();

    CString GetLastError() const { return m_strLastError; }
    // The last Save was refused over a price another user changed since it
    // was read: the prices are to be read again.
    bool IsLastErrorStale() const { return m_bLastErrorStale; }

private:
    CDatabase* m_pDatabase;
    int m_nDatabaseType;
    std::vector<CVkPPriceColumn> m_columns;
    std::vector<VkPPriceColumnKind> m_kinds;
    std::vector<CString> m_contracts;
    // Per row, per column: the price shown, and the one read.
    std::vector<std::vector<CString>> m_cells;
    std::vector<std::vector<CString>> m_read;
    CString m_strRefused;
    CString m_strLastError;
    bool m_bLastErrorStale = false;
};
