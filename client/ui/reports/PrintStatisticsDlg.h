// "Print Statistic(s)": the statistical leaders pane. Its grid lists the
// statistics of the current sport: whether each is printed ("Show"), its
// leaders by total, per game or both ("Other", a formula by total only) and
// in which direction ("Sort"). "OK" stores these choices and, with "Print"
// ticked, prints the leaders (CLeadersReport); "Cancel" drops the unsaved
// choices.
#pragma once

#include <memory>
#include <vector>

#include "data/QBStatistics.h"
#include "desktop/ui/ReportPane.h"

namespace Ui {
class CPrintStatisticsDlg;
}
class CDataGridCtrl;
class QCheckBox;
class QPushButton;

class CPrintStatisticsDlg : public CReportPane {
    Q_OBJECT
public:
    // The grid's columns.
    enum Column { kShow = 0, kStat = 1, kOther = 2, kSort = 3 };

    explicit CPrintStatisticsDlg(QWidget* parent = nullptr);
    ~CPrintStatisticsDlg() override;

    void FillLists() override { FillStatistics(); }
    // The grid anew from the stored statistics of the current sport.
    void FillStatistics();

    CDataGridCtrl* Grid() const;
    QCheckBox* PrintCheck() const;
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;

public slots:
    void OnOK();
    void OnCancel();

private:
    void OnBeforeCellEdit(int nRow, int nColumn, bool* pCancel);

    std::unique_ptr<Ui::CPrintStatisticsDlg> m_ui;
    // The statistic of each grid row.
    std::vector<CQBStatistic> m_statistics;
};
