// CPrintRankingsDlg: the team rankings pane. (Being built.)
#pragma once

#include "ReportPane.h"

class CPrintRankingsDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintRankingsDlg(QWidget* parent = nullptr);
};
