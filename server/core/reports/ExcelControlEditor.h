// What the control editor does apart from its widgets: the grid rows of
// each kind of control (a label and the value of one column), the template
// files a control may name, the row built from the grid, and its save.
//
// A control's file is a workbook of the folder of its kind in the program
// folder ("GameSheets" for game sheets, "ScoreCards" for score cards),
// named by its bare file name.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/CString.h"
#include "desktop/core/ChoiceLists.h"
#include "data/QBExcelControls.h"

// One row of the editor's grid: the label of an item and its value as
// typed ("0": the item is not printed).
struct CExcelControlCell {
    CString label;
    CString value;
};

class CExcelControlEditor {
public:
    static constexpr int kGameSheet = 0;
    static constexpr int kScoreCard = 1;

    // The grid of a kind, in order, every value "0".
    static std::vector<CExcelControlCell> EmptyGrid(int nKind);
    // The grid of a kind with the row's values (integers as "%d").
    static std::vector<CExcelControlCell> GridOf(const CQBExcelControl& row, int nKind);
    // The column of each row of the kind's grid, in order.
    static std::vector<const char*> GridColumns(int nKind);
    // The folder of a kind's templates below the program folder.
    static CString TemplateFolder(const CString& strProgramFolder, int nKind);
    // The workbooks ("*.xls", any case) of the kind's folder, by name as a
    // sorted list shows them; none when the folder is missing.
    static std::vector<CString> ListTemplateFiles(const CString& strProgramFolder, int nKind);

    // A row built anew from what the editor shows (lID -1 for a new
    // control): the columns of the kind's grid from the cells (matched by
    // label; an empty value is "0", integers through atoi), every other
    // column "0" or 0.
    static CQBExcelControl BuildRow(long lID, const CString& strName, int nKind, const CString& strFileName,
                                    const std::vector<CExcelControlCell>& cells);

    // The cells the printed sheet can use: a cell field holds a cell
    // address (letters, then a row number: "B4"), "0" or nothing (not
    // printed); a number field holds a whole number of 0 or more (or
    // nothing: 0). "" when every cell is one of these, else a line per
    // refused cell naming it; nFirstBad gets the first refused cell's index
    // (-1 when none).
    static CString CheckCells(int nKind, const std::vector<CExcelControlCell>& cells, int& nFirstBad);

    // The controls of a kind (kGameSheet, kScoreCard) by name, each with its
    // id. False with the database's text (the list is then empty).
    static bool ListControls(int nKind, std::vector<CIdEntry>& controls, CString& strError);
    // Loads the control; false when there is none (or it cannot be read).
    static bool Load(long lID, CQBExcelControl& row);
    // Adds the row (id -1), or rewrites it by id after reading the stored
    // row under lock and comparing it with loaded (the row as Load read it,
    // or as the last save wrote it): another user's change since is refused
    // with kChangedByAnotherUserText, an update without loaded with
    // kNotReadText. On failure strError holds the reason (the table's
    // validation lines, the uniqueness line or the database's error) and
    // nothing is saved. The new id is put in the row; an update's row in
    // loaded. pFromDatabase, when given, tells whether the database failed
    // rather than the table refusing the row. keepStored, when given, names
    // the columns of an update whose controls still show what they showed
    // of loaded: they stay as stored (the row takes loaded's values of
    // them) and the others are written alone; nothing is written when it
    // names every column. pStale, when given, tells whether the update was
    // refused because another user changed or deleted the control.
    static bool Save(CQBExcelControl& row, std::optional<CQBExcelControl>& loaded, CString& strError,
                     bool* pFromDatabase = nullptr, const std::function<bool(const char*)>& keepStored = {},
                     bool* pStale = nullptr);

    static constexpr const char* kNotReadText = "The control was not read. Close it and open it again.";
    // The last cell of the templates' sheets (.xls): a cell address past
    // it is refused.
    static constexpr const char* kLastCell = "IV65536";
    static constexpr long kLastColumn = 256;
    static constexpr long kLastRow = 65536;
};
