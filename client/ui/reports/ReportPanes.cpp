/*
 * Builds the report dialogs and pairs each with the explorer node that opens it, so the caller can
 * look a pane up by node.
 */
#include "client/ui/reports/ReportPanes.h"

#include "client/core/shell/ExplorerModel.h"
#include "client/ui/reports/GameOfTheDayDlg.h"
#include "client/ui/reports/PrintBracketsDlg.h"
#include "client/ui/reports/PrintDivisionsDlg.h"
#include "client/ui/reports/PrintGameSheetsDlg.h"
#include "client/ui/reports/PrintRankingsDlg.h"
#include "client/ui/reports/PrintRostersDlg.h"
#include "client/ui/reports/PrintScheduleDlg.h"
#include "client/ui/reports/PrintStatisticsDlg.h"

// Each call makes a new set of dialogs. They are handed to parent as Qt children, so the entries
// hold plain pointers that must not outlive it.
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
