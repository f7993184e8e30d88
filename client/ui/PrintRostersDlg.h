// CPrintRostersDlg: the rosters report pane. (Being built.)
#pragma once

#include "ReportPane.h"

class CPrintRostersDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintRostersDlg(QWidget* parent = nullptr);
};
