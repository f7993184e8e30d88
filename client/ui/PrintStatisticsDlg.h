// CPrintStatisticsDlg: the statistical leaders pane. (Being built.)
#pragma once

#include "ReportPane.h"

class CPrintStatisticsDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintStatisticsDlg(QWidget* parent = nullptr);
};
