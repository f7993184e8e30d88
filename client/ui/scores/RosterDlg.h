// "Roster": one team's roster. Opened from the explorer it is the roster
// editor (players added by member number or through the quick search, the
// captain marked, players removed); opened after a game's score is saved it
// is the game's statistics sheet: every player gets a "Played" tick and one
// column per statistic of the sport, the formula columns are computed as
// the others change, and "Update Stats" stores the sheet. What the dialog
// does to the data is CRosterLogic's; refusals show in a balloon at the
// "ID Number:" field.
//
// The opener sets the public members before exec(); exec() ends with
// Accepted when a statistics sheet was stored (or has nothing to store),
// Rejected when the editor is closed or the sheet cancelled.
#pragma once

#include <QtWidgets/QDialog>

#include <map>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "client/core/participants/ParticipantEditor.h"
#include "client/core/scores/RosterLogic.h"

namespace Ui {
class CRosterDlg;
}
class CDataGridCtrl;
class CMaskEditCtrl;
class QLabel;
class QLineEdit;
class QPushButton;

class CRosterDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRosterDlg(QWidget* parent = nullptr);
    ~CRosterDlg() override;

    // Set by the opener.
    long m_nGameID = -1;  // the game of a statistics sheet
    long m_nTeamID = -1;
    bool m_bRosterOnly = true;  // the roster editor; false: a game's statistics sheet
    int m_bEditScores = 0;      // 1: the game's result was edited (its stored statistics show)
    CString m_strLeague, m_strDivision, m_strTeam;
    CString m_strLeagueLabel = "League:";
    CString m_strDivisionLabel = "Division:";
    // The moment a player's holds are judged at (the current time when unset).
    CRosterLogic::Clock m_clock;

    // The sport's statistics table, and its statistics' columns by name
    // (on a statistics sheet that shows them).
    CString m_strStatisticsTable;
    std::map<CString, CString> m_mapStatColumns;

    // The grid's columns; the statistics follow from kFirstStatistic on.
    enum Column { kCaptain = 0, kPlayed = 1, kIDNumber = 2, kName = 3, kFirstStatistic = 4 };

    // Reads the options, the rights and the roster and fills the controls
    // (exec calls it; tests call it to show the dialog without running it).
    void OnInitDialog();
    int exec() override;

    // Puts the participant (a member number as the ID field gives it, or a
    // participant id) on the roster, asking and refusing as CRosterLogic
    // does.
    void AddToRoster(const CString& strID, bool bParticipantID);
    // The statistic column headed exactly by the name, or -1.
    int FindStatColumn(const CString& strName) const;
    // A balloon at the "ID Number:" field, which takes the focus.
    void ShowRosterError(const CString& strTitle, const CString& strText);
    // A failure of the database in a message box, a refusal in the balloon.
    void ShowRosterError(const CRosterError& error);

    CMaskEditCtrl* IDEdit() const;
    CDataGridCtrl* Grid() const;
    QPushButton* Button(const char* name) const;
    QLabel* LeagueLabel() const;
    QLabel* DivisionLabel() const;
    // The grid's rows as the roster lines they show.
    const std::vector<CRosterLine>& Lines() const { return m_lines; }

public slots:
    void OnAddPlayer();
    void OnQuickSearch();
    void OnMarkAsCaptain();
    void OnRemovePlayers();
    // Prints this team's roster, without statistics, through the rosters
    // report.
    void OnPrintRoster();
    // "Close" (the roster editor) or "Update Stats" (a statistics sheet).
    void OnCancel();
    // "Cancel" of a statistics sheet: closes without storing.
    void OnCancelSheet();
    void OnRosterDoubleClick(int nRow, int nColumn);
    void OnRosterCellChanged(int nRow, int nColumn);
    // Escape and the window's close act as "Close" / "Update Stats".
    void reject() override;

private:
    void AppendLine(const CRosterLine& line);
    // The selected grid rows, top first.
    std::vector<int> SelectedRows() const;
    // The statistic cells of a grid row.
    std::vector<CString> RowValues(int nRow) const;
    // The grid's ticks and cells into the lines.
    void ReadGrid();

    std::unique_ptr<Ui::CRosterDlg> m_ui;
    std::unique_ptr<CRosterLogic> m_logic;
    CMemberIDOptions m_options;
    std::vector<CRosterStatistic> m_statistics;
    std::vector<CRosterLine> m_lines;  // one per grid row
    bool m_bInitialised = false;
};
