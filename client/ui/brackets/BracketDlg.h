// The bracket window: one playoff bracket of the current sport drawn as a
// grid (the drawing of BracketDrawing.h, painted cell by cell), with the
// game information panel beside the game the user clicked. The panel writes
// the game's teams, date, time and area back into the drawing; Save stores
// the bracket and every game (BracketSave.h); Cancel drops the edits.
//
// The window is modeless and belongs to the main window: it outlives the
// seeding dialog that may have opened it and deletes itself (with its
// panel) when it closes.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <vector>

#include "client/core/brackets/BracketDrawing.h"
#include "client/ui/brackets/BracketGameInfoDlg.h"
#include "data/QBBrackets.h"

namespace Ui {
class CBracketDlg;
}
class CDataGridCtrl;
class QLineEdit;

class CBracketDlg : public QDialog, public CBracketGameInfoOwner {
    Q_OBJECT
public:
    explicit CBracketDlg(QWidget* pParent = nullptr);
    ~CBracketDlg() override;

    // Opens a stored bracket (existing: its games are read from the
    // database; a losers side without games is drawn new), as CBracketOpen
    // reads it. False, with the reason shown, when the bracket cannot be
    // read or drawn.
    bool OpenStored(long lBracketID, bool bExisting);
    // Opens a bracket just seeded: its row (id -1) and the seeded teams'
    // names in seed order. False, with the reason shown, when it cannot be
    // drawn.
    bool OpenNew(const CQBBracket& bracket, const std::vector<CString>& seedNames);

    // CBracketGameInfoOwner: the selected game's slots and information.
    void SetTopTeam(const CString& strName, long lTeamID) override;
    void SetBottomTeam(const CString& strName, long lTeamID) override;
    void SetGameInformation(const CString& strText) override;

    // A click on the grid's cell: an editable information cell selects its
    // game and shows the panel beside it; any other cell deselects.
    void OnClickBracketGrid(int nRow, int nColumn);
    // Save: true when the bracket was stored (the window then closes,
    // unless the user chose to go back to a conflicting game).
    bool OnSave();
    // Print: the bracket as stored, laid out on the pages of the bracket
    // workbook (CBracketReport); a bracket not yet stored has nothing to
    // print (the button is off).
    void OnPrint();

    const CQBBracket& Bracket() const { return m_bracket; }
    const CBracketDrawing& Drawing() const { return m_drawing; }
    const CBracketFrame& Selection() const { return m_selection; }
    bool IsExisting() const { return m_bExisting; }
    CDataGridCtrl* Grid() const;
    CBracketGameInfoDlg* GameInfo() const { return m_pGameInfo; }
    QLineEdit* NameEdit() const;
    QLineEdit* AbbreviationEdit() const;

public slots:
    // Cancel: asks, then closes without saving.
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's set-up once the drawing is there: the panel with its
    // lists, the title, the grid, the edits.
    void Start();
    void FillTeams();
    // Cancel's question: true when the window may close without saving.
    bool MayClose();
    // The whole grid from the drawing (columns, rows and cells).
    void PaintGrid();
    // The cells of the drawing into the grid's cells.
    void PaintCells();
    void Deselect();
    // The refresh of the main window's bracket lists.
    static void TellBracketsChanged();

    std::unique_ptr<Ui::CBracketDlg> m_ui;
    CQBBracket m_bracket;
    bool m_bExisting = false;
    CBracketDrawing m_drawing;
    CBracketFrame m_selection;
    // Owned: a child window, deleted with this one.
    CBracketGameInfoDlg* m_pGameInfo = nullptr;
    // Set once the user agreed to close (or a save closed the window).
    bool m_bClosing = false;
    // The window shows what is not stored (as opened, or changed in the
    // panel since the last save): Cancel asks first.
    bool m_bChanged = false;
};
