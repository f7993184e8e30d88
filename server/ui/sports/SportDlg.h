// The sport dialog: a sport of a term added or changed, with its model,
// scoring, switches, default game length, standings headings and their
// sorts, rankings switches, game sheet and score card, and web-page
// switches. The lists of models and headings come from vkqbserv.ini.
//
// The caller sets m_nEditMode (0 add, 1 edit), m_lTermID and m_lSportID and
// runs it; Accepted means the sport was saved (after an add m_lSportID holds
// the new id). The statistics maintenance is opened through the launchers
// given at construction.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "data/QBSports.h"
#include "desktop/ui/ShownAtLoad.h"
#include "server/core/sports/ServerIniFile.h"
#include "server/core/sports/SportHeadingLists.h"

namespace Ui {
class CSportDlg;
}
class CServerLaunchers;
class QButtonGroup;
class QComboBox;
class QLineEdit;

class CSportDlg : public QDialog {
    Q_OBJECT
public:
    // launchers may be null: the statistics maintenance then opens nothing.
    explicit CSportDlg(CServerLaunchers* launchers = nullptr, QWidget* parent = nullptr);
    ~CSportDlg() override;

    // OK found the sport deleted by another user: the dialog closed, and
    // the list it came from is to be read again.
    bool m_bRowGone = false;
    // Set by the caller.
    int m_nEditMode = 0;
    long m_lTermID = -1;
    long m_lSportID = -1;
    // The sport's statistics table; empty when none is known.
    CString m_strStatisticsTable;
    // The chosen game sheet and score card (-1 or 0 when none).
    long m_lGamesheetControlID = -1;
    long m_lScorecardControlID = -1;

    // Fills the controls (an edited sport from the database). False when
    // the sport no longer exists (the message was shown).
    bool OnInitDialog();
    // OnInitDialog, then the modal loop (Rejected at once when it refused).
    int exec() override;

public slots:
    void OnOK();
    void reject() override;

private slots:
    void OnSelchangeModel(int index);
    void OnRestoreDefaults();
    void OnChooseHeading();
    void OnRemoveHeading();
    void OnUp();
    void OnDown();
    void OnSportsmanship(bool checked);
    void OnNoShowLimit(bool checked);
    void OnParticipants(bool checked);
    void OnStatisticsCheck(bool checked);
    void OnStatistics();
    void OnGameSheetsCards();

private:
    void LoadSport(const CQBSport& row, const CStringArray& headings);
    void ShowHeadingLists(int nSelectedRow = -1);
    // Fills the sort boxes with the selected headings. bKeepChosen: each box
    // keeps its heading while it is still selected, and a balloon says
    // which sorts lost theirs; otherwise no box shows a heading.
    void RefillSortBoxes(bool bKeepChosen = false);
    // Rankings switches after the heading list changed: with "Ranking"
    // chosen they are enabled, the web one checked; else off and disabled.
    void ResetRankings();
    void EnableAllButNameAndModel(bool bEnable);
    QString ModelText() const;
    // Reads the controls into the row; false (the message shown) when a
    // number edit holds no number.
    bool BuildRow(CQBSport& row);
    // Remembers what the controls show of the loaded sport.
    void RememberShown();

    std::unique_ptr<Ui::CSportDlg> m_ui;
    // The sport as the dialog loaded it, or as its last save wrote it: a
    // save over another user's change since is refused.
    CQBSport m_loaded;
    // Its headings as loaded or last saved, compared likewise.
    CStringArray m_loadedHeadings;
    CServerLaunchers* m_pLaunchers;
    CServerIniFile m_ini;
    CSportHeadingLists m_headings;
    QButtonGroup* m_scoring;
    QButtonGroup* m_sortDirection[3];
    QComboBox* m_sortBox[3];
    // What the controls showed of the sport loaded for editing.
    CShownAtLoad m_shown;
};
