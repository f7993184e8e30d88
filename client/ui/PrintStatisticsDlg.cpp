/*
 * Sets up the statistics pane by handing parent to CReportPane.
 */
#include "PrintStatisticsDlg.h"

CPrintStatisticsDlg::CPrintStatisticsDlg(QWidget* parent) : CReportPane(parent) {}
