// The leagues and sub-leagues of the current sport in a two-level grid: top
// leagues, each with its sub-leagues below it. Every button writes to the
// database at once (CLeaguesLogic); there is nothing to save on closing,
// and "Close" ("Next >>" in New Season) ends the dialog with Cancel.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "util/DialogModes.h"
#include "client/core/setup/LeaguesLogic.h"

namespace Ui {
class CLeaguesDlg;
}
class CDataGridCtrl;
class QPushButton;

class CLeaguesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLeaguesDlg(QWidget* parent = nullptr);
    ~CLeaguesDlg() override;

    // 1 maintenance, 2 a step of New Season; set before the dialog shows.
    long m_nMode = VK_MODE_EDIT;

    // Rights, mode and the grid from the database; exec() runs it first.
    void OnInitDialog();
    int exec() override;

    // The top level of the grid (a league's sub-leagues are its child level).
    CDataGridCtrl* Grid() const;
    QPushButton* Button(const char* name) const;

public slots:
    void OnAddLeague();
    void OnAddSub();
    void OnDeleteLeague();
    void OnDeleteSub();
    void OnResetSubs();
    void OnReset();
    void OnEditLeague();
    void OnEditSub();

private:
    // The grid's rows as listed leagues.
    std::vector<CLeagueTreeItem> Listed() const;
    // The selected top row, or -1; the selected row of its child level, or -1.
    int SelectedLeague() const;
    int SelectedSub(int league) const;
    CLeagueTreeItem LeagueAt(int row) const;
    // Reads the leagues anew and shows them, the league lID selected again
    // when it is still there.
    void Refill(long lSelectID);
    void AppendLeague(const CLeagueItem& league, const std::vector<CLeagueItem>& subs);
    CDataGridCtrl* MakeSubLevel(int row);
    // Asks the input dialog; false on Cancel. pAsOpened, when given, tells
    // whether OK was pressed on the value as the box showed it.
    bool Ask(const CString& strPrompt, CString& strValue, bool* pAsOpened = nullptr);
    void ShowError(const CString& strError);

    std::unique_ptr<Ui::CLeaguesDlg> m_ui;
};
