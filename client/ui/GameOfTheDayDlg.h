// CGameOfTheDayDlg: the game of the day pane. (Being built.)
#pragma once

#include "ReportPane.h"

class CGameOfTheDayDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CGameOfTheDayDlg(QWidget* parent = nullptr);
};
