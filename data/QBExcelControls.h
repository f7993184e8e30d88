// Cell layouts of the game-sheet and score-card workbooks: where each piece
// of a game is written. A cell address of "0" means the item is not
// printed, so every text member starts as "0". The desktop program only
// reads the layouts; the administration program adds, changes and deletes
// them. A control's name is unique over both kinds.
#pragma once

#include "dbcore/VkTable.h"

class CQBExcelControl : public CObject {
    VK_COLUMN(long, id, ID, -1)
    VK_COLUMN(CString, control_name, ControlName, "0")
    // 0 a game-sheet layout, 1 a score-card layout.
    VK_COLUMN(int, control_type, ControlType, 0)
    VK_COLUMN(CString, file_name, FileName, "0")
    VK_COLUMN(CString, sport_cell, SportCell, "0")
    VK_COLUMN(CString, date_cell, DateCell, "0")
    VK_COLUMN(CString, time_cell, TimeCell, "0")
    VK_COLUMN(CString, field_cell, FieldCell, "0")
    VK_COLUMN(CString, division_cell, DivisionCell, "0")
    VK_COLUMN(CString, league_cell, LeagueCell, "0")
    VK_COLUMN(CString, home_team_cell, HomeTeamCell, "0")
    VK_COLUMN(CString, home_color_cell, HomeColorCell, "0")
    VK_COLUMN(CString, away_team_cell, AwayTeamCell, "0")
    VK_COLUMN(CString, away_color_cell, AwayColorCell, "0")
    VK_COLUMN(CString, home_id_cell, HomeIDCell, "0")
    VK_COLUMN(CString, home_roster_cell, HomeRosterCell, "0")
    VK_COLUMN(CString, away_id_cell, AwayIDCell, "0")
    VK_COLUMN(CString, away_roster_cell, AwayRosterCell, "0")
    // Rows from one roster line to the next, and the number of lines.
    VK_COLUMN(int, line_space, LineSpace, 0)
    VK_COLUMN(int, roster_spots, RosterSpots, 0)
    VK_COLUMN(CString, header_cell, HeaderCell, "0")
    // Score cards, up to four a page: columns to the card beside, rows to
    // the pair below.
    VK_COLUMN(int, column_factor, ColumnFactor, 0)
    VK_COLUMN(int, row_factor, RowFactor, 0)
    // The sheet holding the layout, from 1; nothing is printed below 1.
    VK_COLUMN(int, worksheet_number, WorksheetNumber, 0)
public:
    // One line per problem, each ending "\r\n": a name, a type of 0 or 1
    // and a file name are needed. The file name is a name in the workbook
    // folder of its kind, never a path.
    CString Validate() const;
    // A name of a file in the folder itself: not empty, no folder
    // separator, not "." or "..".
    static bool IsBareFileName(const CString& strName);
    static const CVkColumns<CQBExcelControl>& Columns();
};

class CQBExcelControls : public CVkTable<CQBExcelControl> {
public:
    explicit CQBExcelControls(CDatabase* pDatabase = nullptr) : CVkTable(pDatabase) {}

    int GetQBExcelControlByID(long lID, CString columns, CString order) { return SelectByID(lID, columns, order); }
    // The game-sheet (type 0) and score-card (type 1) controls, by name.
    int GetGameSheets(CString strColumns);
    int GetScoreCards(CString strColumns);
    // Every control, by name.
    int ListQBExcelControls(CString strColumns);

    // Add and Update are inherited (validation, then the name's uniqueness).
    // Deletes the control; a sport that printed with it is set back to no
    // control, in the same transaction, so that no sport names a control
    // that is gone.
    bool Delete(long lID);

protected:
    const char* TableName() const override { return "qb_excel_controls"; }
    const char* Noun() const override { return "qb_excel_control_id"; }
    // No unique index holds the names: they are tested under lock.
    bool TestsNamesUnderLock() const override { return true; }
    CString UniquenessErrors(const CQBExcelControl& row, bool bUpdate) override;
    CString InvalidIDError() const override { return "Invalid qb_excel_control_id.\r\n"; }
};
