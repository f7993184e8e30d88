// CPrintDivisionsDlg: the division report pane: schedules, results and standings of divisions. (Being built.)
#pragma once

#include "ReportPane.h"

class CPrintDivisionsDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintDivisionsDlg(QWidget* parent = nullptr);
};
