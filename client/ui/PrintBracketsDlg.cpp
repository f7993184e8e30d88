/*
 * Sets up the bracket report pane by handing parent to CReportPane.
 */
#include "PrintBracketsDlg.h"

CPrintBracketsDlg::CPrintBracketsDlg(QWidget* parent) : CReportPane(parent) {}
