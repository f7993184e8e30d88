// CPrintGameSheetsDlg: the game sheet and score card pane. (Being built.)
#pragma once

#include "ReportPane.h"

class CPrintGameSheetsDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintGameSheetsDlg(bool bScoreCards, QWidget* parent = nullptr);

private:
    // The "Print Scorecard(s)" instance (else game sheets).
    bool m_bScoreCards;
};
