// CPrintBracketsDlg: the bracket report pane. (Being built.)
#pragma once

#include "ReportPane.h"

class CPrintBracketsDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintBracketsDlg(QWidget* parent = nullptr);
};
