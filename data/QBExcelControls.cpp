#include "QBExcelControls.h"

const CVkColumns<CQBExcelControl>& CQBExcelControl::Columns() {
    static const CVkColumns<CQBExcelControl> columns = {
        {"id", &CQBExcelControl::id},
        {"control_name", &CQBExcelControl::control_name},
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

int CQBExcelControls::GetQBExcelControlByID(long lID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|id|e| = %ld", lID), strOrder);
}
