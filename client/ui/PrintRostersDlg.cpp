/*
 * Sets up the rosters pane by handing parent to CReportPane.
 */
#include "PrintRostersDlg.h"

CPrintRostersDlg::CPrintRostersDlg(QWidget* parent) : CReportPane(parent) {}
