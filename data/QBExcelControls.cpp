/*
 * Maps rows of qb_excel_controls to objects, tests them before they are stored, lists them by kind
 * and deletes them without leaving a sport that points at a missing row. Columns() ties the
 * database names to the members. Validate() looks at one row by itself, while UniquenessErrors()
 * compares it with the stored rows under a lock. Delete() does its three steps in one transaction:
 * lock the control, release the sports, remove the row.
 */
#include "data/QBExcelControls.h"

const CVkColumns<CQBExcelControl>& CQBExcelControl::Columns() {
    static const CVkColumns<CQBExcelControl> columns = {
        {"id", &CQBExcelControl::id},
        VkUniqueName("control_name", &CQBExcelControl::control_name),
        {"control_type", &CQBExcelControl::control_type},
        {"file_name", &CQBExcelControl::file_name},
        {"sport_cell", &CQBExcelControl::sport_cell},
        {"date_cell", &CQBExcelControl::date_cell},
        {"time_cell", &CQBExcelControl::time_cell},
        {"field_cell", &CQBExcelControl::field_cell},
        {"division_cell", &CQBExcelControl::division_cell},
        {"league_cell", &CQBExcelControl::league_cell},
        {"home_team_cell", &CQBExcelControl::home_team_cell},
        {"home_color_cell", &CQBExcelControl::home_color_cell},
        {"away_team_cell", &CQBExcelControl::away_team_cell},
        {"away_color_cell", &CQBExcelControl::away_color_cell},
        {"home_id_cell", &CQBExcelControl::home_id_cell},
        {"home_roster_cell", &CQBExcelControl::home_roster_cell},
        {"away_id_cell", &CQBExcelControl::away_id_cell},
        {"away_roster_cell", &CQBExcelControl::away_roster_cell},
        {"line_space", &CQBExcelControl::line_space},
        {"roster_spots", &CQBExcelControl::roster_spots},
        {"header_cell", &CQBExcelControl::header_cell},
        {"column_factor", &CQBExcelControl::column_factor},
        {"row_factor", &CQBExcelControl::row_factor},
        {"worksheet_number", &CQBExcelControl::worksheet_number},
    };
    return columns;
}

CString CQBExcelControl::Validate() const {
    CString errors;
    if (control_name.IsEmpty()) errors += "Enter a control name.\r\n";
    if (control_type < 0 || control_type > 1) errors += "Control type not specified.\r\n";
    // An empty name gets this message alone: IsBareFileName also rejects an empty string, and the
    // else keeps it from adding a second line for the same mistake.
    if (file_name.IsEmpty()) errors += "Select a file name.\r\n";
    // The workbook is opened in the folder of its kind: a folder in the
    // name would lead anywhere.
    else if (!IsBareFileName(file_name))
        errors += "The file name must not name a folder.\r\n";
    return errors;
}

bool CQBExcelControl::IsBareFileName(const CString& strName) {
    return !strName.IsEmpty() && strName.FindOneOf("/\\") < 0 && strName != "." && strName != "..";
}

int CQBExcelControls::GetGameSheets(CString strColumns) {
    return Select(strColumns, "|s|control_type|e| = 0", "|s|control_name|e|");
}

int CQBExcelControls::ListQBExcelControls(CString strColumns) { return Select(strColumns, "", "|s|control_name|e|"); }

int CQBExcelControls::GetScoreCards(CString strColumns) {
    return Select(strColumns, "|s|control_type|e| = 1", "|s|control_name|e|");
}

CString CQBExcelControls::UniquenessErrors(const CQBExcelControl& row, bool bUpdate) {
    // The lock comes before the Exists query. Taken later, two sessions could both find the name
    // free and both store it.
    LockNamesOfTable("qb_excel_controls");
    // There is no condition on control_type, so a game sheet and a score card cannot share a name.
    CString filter = "|s|control_name|e| = " + Quote(row.GetControlName());
    // On an update the row's own id is left out; otherwise saving a control under its unchanged
    // name would clash with itself.
    if (bUpdate) filter.AppendFormat(" AND |s|id|e| <> %ld", row.GetID());
    return Exists(filter) ? "Control name must be unique.\r\n" : "";
}

bool CQBExcelControls::Delete(long lID) {
    if (lID <= 0) {
        m_strLastError = "No control to delete.";
        return false;
    }
    return RunAtomically([&] {
        // Under lock before the sports let go of it (LockRows).
        if (!LockRows(CString::Sprintf("SELECT |s|id|e| FROM |s|qb_excel_controls|e| WHERE |s|id|e| = %ld", lID)))
            return false;
        // Both columns are cleared whatever the control's type. A failed statement returns false
        // here, before the control itself is deleted.
        for (const char* column : {"gamesheet_control_id", "scorecard_control_id"})
            if (!Execute(CString::Sprintf("UPDATE |s|qb_sports|e| SET |s|%s|e| = -1 WHERE |s|%s|e| = %ld", column, column,
                                          lID)))
                return false;
        return Execute(CString::Sprintf("DELETE FROM |s|qb_excel_controls|e| WHERE |s|id|e| = %ld", lID));
    });
}
