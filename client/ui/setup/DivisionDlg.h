// A division of a league of the current sport: its name, league, number of
// teams and whether its standings follow places typed by hand, with its
// teams in a grid (name, jersey colour, place). Team names and colours are
// written as soon as a cell changes; the division and the places are
// written by "Add Division" / "Update Division" (CDivisionLogic), and by
// closing after the change prompt. "Schedule" opens the schedule wizard
// after a short loading pause; "Re-Calculate" recalculates the division's
// scores in the score window and ranks the league's teams again.
//
// Modes: 0 new divisions ("Add Another" clears the dialog for the next
// one, "Close" closes), 1 edit one division ("Close"), 2 new divisions as
// the last step of New Season (as 0, with "Finish").
#pragma once

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "desktop/core/ChoiceLists.h"
#include "util/DialogModes.h"
#include "client/core/setup/DivisionLogic.h"
#include "desktop/ui/ShownAtLoad.h"

namespace Ui {
class CDivisionDlg;
}
class CDataGridCtrl;
class QPushButton;

class CDivisionDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDivisionDlg(QWidget* parent = nullptr);
    ~CDivisionDlg() override;

    // Set by the opener; after an add the new division's id.
    int m_nMode = VK_MODE_NEW;
    long m_nDivisionID = -1;

    // The members exchanged with the controls.
    CString m_strDivisionName;
    int m_nLeagueIndex = -1;
    int m_nNumberOfTeams = 0;
    bool m_bManualSort = false;

    bool m_bChanged = false;
    // The team name as it was when its cell was entered.
    CString m_strCellText;
    int m_nLoadedNumberOfTeams = 0;
    bool m_bScheduled = false;
    bool m_bStored = false;
    // The division's fields as opened or last saved: a save over another
    // user's change to them is refused.
    CDivisionForm m_loaded;
    // What the controls showed of the stored division.
    CShownAtLoad m_shown;
    void RememberShown();
    // A team edit was refused and is not mended yet.
    bool m_bTeamError = false;

    // Opens the schedule wizard; true when it ended with OK. Set by the
    // opener; empty: "Schedule" shows the loading pause only.
    std::function<bool(const CScheduleWizardRequest&)> m_openScheduleWizard;

    // Fills the dialog for its mode; false (after the message) when the
    // sport has no league. exec() runs it first and ends as cancelled then.
    bool OnInitDialog();
    int exec() override;

    // "Add Division" / "Update Division"; false (a balloon says why) when
    // refused.
    bool SaveDivision();
    void LoadTeams();
    void SelectLeague(long lLeagueID);
    // True once a division or a team was saved while the dialog was open.
    bool SavedAny() const { return m_bSavedAny; }
    // A save found the division deleted by another user: the dialog closed,
    // and the list it came from is to be read again.
    bool RowGone() const { return m_bRowGone; }

    CDataGridCtrl* Grid() const;
    QPushButton* Button(const char* name) const;
    template <class T>
    T* Control(const char* name) const {
        return findChild<T*>(name);
    }

public slots:
    void OnOK();
    // "Add Another", and Escape.
    void reject() override;
    void OnAddDivision();
    void OnSchedule();
    void OnRecalculate();
    void OnManualSort();
    void OnFieldChanged();

public:
    void OnTeamCellEntered(int row, int column, bool* cancel);
    void OnTeamCellChanged(int row, int column);

private:
    enum { kNameColumn = 0, kColorColumn = 1, kPlaceColumn = 2 };

    // The members from the controls; false after the message when "Number
    // of Teams:" is not a whole number.
    bool TakeControls();
    void ShowControls();
    void SetPlaceList(int nTeams);
    void ShowStored(bool stored);
    // Asks to save a change; false when the dialog stays open.
    bool PromptToSave();
    // After a save refused over another user's change or delete: the
    // division as now stored, or the dialog closes when it is gone.
    void ReadAgain();
    void ClearForNext();
    long SelectedLeagueID() const;
    std::vector<CDivisionTeam> GridTeams() const;
    // Greys the column's cells of every row but one, or whitens them all
    // (row -1).
    void MarkOtherCells(int column, int exceptRow);
    QPoint CellAnchor(int row, int column) const;
    void ShowCellBalloon(int row, int column, const CString& title, const CString& text);
    // A refused team edit under the validation title at its cell; the
    // database's failure in a message box that stays.
    void ShowTeamEditError(int row, int column, CTeamEditResult result, const CString& text);
    void ShowFieldBalloon(QWidget* control, const CString& title, const CString& text);

    std::unique_ptr<Ui::CDivisionDlg> m_ui;
    std::vector<CIdEntry> m_leagues;
    // Set while the grid is filled by code.
    bool m_bLoading = false;
    bool m_bSavedAny = false;
    bool m_bRowGone = false;
};
