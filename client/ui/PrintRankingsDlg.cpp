/*
 * Sets up the rankings pane by handing parent to CReportPane.
 */
#include "PrintRankingsDlg.h"

CPrintRankingsDlg::CPrintRankingsDlg(QWidget* parent) : CReportPane(parent) {}
