/*
 * Sets up the division report pane by handing parent to CReportPane.
 */
#include "PrintDivisionsDlg.h"

CPrintDivisionsDlg::CPrintDivisionsDlg(QWidget* parent) : CReportPane(parent) {}
