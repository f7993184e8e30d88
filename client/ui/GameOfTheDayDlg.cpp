/*
 * Builds the pane as a plain CReportPane under its parent.
 */
#include "GameOfTheDayDlg.h"

CGameOfTheDayDlg::CGameOfTheDayDlg(QWidget* parent) : CReportPane(parent) {}
