// Statistics maintenance: the statistics of a sport in a grid (title,
// formula, column), added and edited through the statistic editor, deleted,
// or replaced by the defaults of the sport model, with the sport's
// statistics table kept in step. The opener sets the sport, the statistics
// table as the sport knows it (empty when none) and the sport model's text,
// runs it, and takes the table's name back afterwards.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "data/QBStatistics.h"

namespace Ui {
class CStatisticsDlg;
}
class CDataGridCtrl;
class QPushButton;

class CStatisticsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CStatisticsDlg(QWidget* parent = nullptr);
    ~CStatisticsDlg() override;

    long m_lSportID = -1;
    CString m_strStatisticsTable;
    CString m_strSportModel;

    // Shows the sport's statistics; a sport without any gets the defaults.
    void OnInitDialog();
    // OnInitDialog, then the modal loop.
    int exec() override;

    CDataGridCtrl* Grid() const;
    QPushButton* AddButton() const;
    QPushButton* EditButton() const;
    QPushButton* DeleteButton() const;
    QPushButton* RestoreButton() const;
    QPushButton* CloseButton() const;

public slots:
    void OnAddStatistic();
    void OnEditStatistic();
    void OnDeleteStatistic();
    void OnRestoreDefaults();
    void OnRowChanged(int row);

private:
    // bAsked: the user pressed Restore Defaults (a model without defaults
    // is then worth a message).
    void RestoreDefaults(bool bAsked);
    void LoadGrid();
    // LoadGrid with the statistic lSelectID selected (none when it is
    // gone), Edit and Delete as the selection allows.
    void ReadGridAgain(long lSelectID);
    int AppendRow(const CQBStatistic& statistic);
    void EnableRowButtons(bool enable);

    std::unique_ptr<Ui::CStatisticsDlg> m_ui;
    // The statistic of each grid row.
    std::vector<CQBStatistic> m_rows;
};
