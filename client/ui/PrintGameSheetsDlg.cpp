/*
 * Keeps whether the pane is for score cards or game sheets.
 */
#include "PrintGameSheetsDlg.h"

CPrintGameSheetsDlg::CPrintGameSheetsDlg(bool bScoreCards, QWidget* parent) : CReportPane(parent), m_bScoreCards(bScoreCards) {}
