/*
 * Pairs explorer nodes with newly built report panes, each constructed with the same parent. Every
 * call builds a fresh set, so a second call gives a second set of widgets. CPrintGameSheetsDlg
 * serves two nodes, with false for game sheets and true for scorecards.
 */
#include "ReportPanes.h"

#include "ExplorerModel.h"
#include "GameOfTheDayDlg.h"
#include "PrintBracketsDlg.h"
#include "PrintDivisionsDlg.h"
#include "PrintGameSheetsDlg.h"
#include "PrintRankingsDlg.h"
#include "PrintRostersDlg.h"
#include "PrintScheduleDlg.h"
#include "PrintStatisticsDlg.h"

std::vector<CReportPaneEntry> CreateReportPanes(QWidget* parent) {
    namespace N = ExplorerNode;
    return {
        {N::PrintDivisions, new CPrintDivisionsDlg(parent)},
        {N::PrintBrackets, new CPrintBracketsDlg(parent)},
        {N::PrintSchedules, new CPrintScheduleDlg(parent)},
        {N::PrintGamesheets, new CPrintGameSheetsDlg(false, parent)},
        {N::PrintScorecards, new CPrintGameSheetsDlg(true, parent)},
        {N::GameOfTheDay, new CGameOfTheDayDlg(parent)},
        {N::PrintRosters, new CPrintRostersDlg(parent)},
        {N::PrintRankings, new CPrintRankingsDlg(parent)},
        {N::PrintStatistics, new CPrintStatisticsDlg(parent)},
    };
}
