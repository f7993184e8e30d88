// The team rankings pane: a league of the current sport (or " <All>") and
// Print, which prints the teams of the league or of every top-level league
// in rating order; Clear empties the choice.
#pragma once

#include "desktop/ui/ReportPane.h"

#include <memory>

namespace Ui {
class CPrintRankingsDlg;
}
class QComboBox;

class CPrintRankingsDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintRankingsDlg(QWidget* parent = nullptr);
    ~CPrintRankingsDlg() override;

    void FillLists() override { FillLeagues(); }
    // The top-level leagues of the current sport, then " <All>"; nothing
    // chosen.
    void FillLeagues();

    QComboBox* LeagueList() const;

public slots:
    // Print.
    void OnOK();
    // Clear: no league chosen.
    void OnCancel();

private:
    std::unique_ptr<Ui::CPrintRankingsDlg> m_ui;
};
