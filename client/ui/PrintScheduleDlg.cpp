/*
 * Sets up the schedule pane by handing parent to CReportPane.
 */
#include "PrintScheduleDlg.h"

CPrintScheduleDlg::CPrintScheduleDlg(QWidget* parent) : CReportPane(parent) {}
