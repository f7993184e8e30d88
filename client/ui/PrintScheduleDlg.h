// CPrintScheduleDlg: the daily schedule pane. (Being built.)
#pragma once

#include "ReportPane.h"

class CPrintScheduleDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintScheduleDlg(QWidget* parent = nullptr);
};
