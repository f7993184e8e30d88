// "Print Roster(s)": the rosters pane. The league, division and team lists
// narrow level by level (" <All>" in a list prints every team of the level
// above it); "OK" prints one page per team, with the players' statistics
// when "Show Stats" is ticked. What a page holds is CRostersReport's.
#pragma once

#include <memory>
#include <vector>

#include "desktop/core/ChoiceLists.h"
#include "desktop/ui/ReportPane.h"

namespace Ui {
class CPrintRostersDlg;
}
class QComboBox;
class QCheckBox;
class QPushButton;

class CPrintRostersDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintRostersDlg(QWidget* parent = nullptr);
    ~CPrintRostersDlg() override;

    // The leagues of the current sport; the division and team lists empty
    // and disabled.
    void FillLists() override { FillLeagues(); }
    void FillLeagues();

    // Prints the rosters of the selection (league, division, team: the
    // most specific id above 0 decides; all 0: the whole sport) and tells
    // the user how the run ended. The roster dialog prints one team this
    // way, without statistics.
    static void PrintRosters(bool bShowStatistics, long lSportID, long lLeagueID, long lDivisionID, long lTeamID);

    QComboBox* LeagueCombo() const;
    QComboBox* DivisionCombo() const;
    QComboBox* TeamCombo() const;
    QCheckBox* ShowStatsCheck() const;
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;

public slots:
    void OnSelChangeLeague();
    void OnSelChangeDivision();
    void OnOK();
    void OnCancel();

private:
    // A balloon at the OK button (3000 ms).
    void ShowBalloon(const CString& strTitle);
    static void Fill(QComboBox* combo, const std::vector<CIdEntry>& entries);
    // The list below the one just chosen: filled and enabled, else left
    // disabled with the database's error or the balloon pszNone.
    void FillBelow(QComboBox* combo, bool bLoaded, const std::vector<CIdEntry>& entries, const CString& strError,
                   const char* pszNone);
    static long SelectedID(const QComboBox* combo);

    std::unique_ptr<Ui::CPrintRostersDlg> m_ui;
};
