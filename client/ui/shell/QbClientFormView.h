// The main window's content: the toolbar with the term and sport lists and
// Publish, the outlook bar and the explorer, built from the current user's
// rights and the current term and sport. It answers the controls' events;
// what a command does to the data is QbClientCore's (ExplorerCommands,
// ClientCommands), the dialogs it opens are the launchers'.
#pragma once

#include <functional>

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <memory>

#include "platform/CString.h"
#include "client/core/shell/ExplorerCommands.h"
#include "client/ui/reports/ReportPanes.h"

namespace Ui {
class CQbClientFormView;
}
class CClientLaunchers;
class CExplorerCtrl;
class CExplorerListModel;
class CExplorerNode;
class COutlookBarCtrl;
class CParticipantSearchDlg;
class CToolBarCtrl;
class CToolBarTool;
class CWebColorSettingsDlg;
struct CExplorerItem;

// Explorer toolbar buttons.
inline constexpr int kExplorerEditButton = 523;
inline constexpr int kExplorerDeleteButton = 510;

class CQbClientFormView : public QWidget {
    Q_OBJECT
public:
    explicit CQbClientFormView(QWidget* parent = nullptr);
    ~CQbClientFormView() override;

    // Builds the lists, the tree and the outlook bar for the logged-in user.
    void OnInitialUpdate();

    // What opens the site's frame page (a path) in an HTML browser: true
    // when one took it. The page view cannot show frames; Current Pages
    // shows the frameless index in it and hands the frame page to this.
    // The default asks the desktop for a program registered for HTML; a
    // null opener puts it back.
    using CBrowserOpener = std::function<bool(const CString& strPage)>;
    static void SetBrowserOpener(CBrowserOpener opener);

    // The dialogs (not owned; nullptr opens none).
    void SetLaunchers(CClientLaunchers* launchers) { m_launchers = launchers; }
    // The waits before a page written by another program is read again
    // (tests shorten them).
    void SetPreviewDelays(int pageMs, int bracketsMs) {
        m_pageDelayMs = pageMs;
        m_bracketsDelayMs = bracketsMs;
    }

    CExplorerCtrl* Explorer() const;
    // The participant search pane, nullptr until the rights build its node.
    CParticipantSearchDlg* SearchPane() const;
    COutlookBarCtrl* OutlookBar() const;
    CToolBarCtrl* ToolBar() const;
    // The fixed node with this text, nullptr when the rights did not build it.
    CExplorerNode* FindNode(const QString& text) const;
    // The report pane of a "Print Utilities" node (nullptr for another node).
    CReportPane* ReportPane(const QString& node) const;
    // Refills every report pane's lists (after the term or sport changed, and
    // after leagues, days of play, divisions or brackets were edited).
    void RefillReportPanes();
    // The pane of the node "Color Scheme" (nullptr until the node is built).
    CWebColorSettingsDlg* WebColorPane() const { return m_pWebColorPane; }

    // ---- fillers
    void FillDaysOfPlayNode(CExplorerNode* node);
    void FillLeaguesNode(CExplorerNode* node);
    void FillDivisionsNode(CExplorerNode* node);
    void FillTeamsNode(CExplorerNode* node);
    void FillBracketsNode(CExplorerNode* node);
    void FillFacilitiesNode(CExplorerNode* node);
    void FillPlayingAreasList(CExplorerNode* node, long lFacilityID, const CString& strAddedBy);
    // The model of a node's list (nullptr for a node without a list).
    CExplorerListModel* ListModel(CExplorerNode* node) const;
    void RefreshFacilitiesNode();

    // ---- launchers with their refreshes
    void OpenBracketDialog(long lBracketID);
    void OpenFacilityDialog(long lMode, long lFacilityID);
    void OpenPlayingAreaDialog(long lMode, CExplorerNode* facility, long lAreaID);
    void OpenLeaguesDialog(long lMode);
    void OpenDaysOfPlayDialog(long lMode, long lID);
    void OpenRankingsDialog(long lMode);
    void OpenDivisionDialog(long lMode, long lID);
    void OpenParticipantDialog(long lMode, long lID);

public slots:
    // ---- toolbar and outlook bar
    void OnToolClick(CToolBarTool* tool);
    void OnToolComboChange(CToolBarTool* tool);
    void OnOutlookItemClick(int group, int item, const QString& caption);
    // ---- explorer
    void OnNodeSelected(CExplorerNode* node);
    void OnEntrySelected(const CExplorerItem& item);
    void OnEntryOpened(const CExplorerItem& item);
    void OnEntryRightClick(const CExplorerItem& item, const QPoint& globalPos);
    void OnExplorerButton(int id);
    // ---- what panes and dialogs ask of the view
    void OnColorSchemePreview();
    void OnDailyPreview();
    // Lists the participants the search pane's fields select.
    void OnParticipantSearch(const CParticipantSearchFields& fields);
    void OnBracketsChanged();
    void OnGameOfTheDayPreview();

signals:
    // A line for the status bar (long work in progress), "" when done.
    void statusMessage(const QString& text);
    // The lists of a sport are filled (after the initial update and each
    // sport switch).
    void filled();

private:
    CExplorerSelection SelectionOf(const CExplorerItem& item) const;
    void Dispatch(const CExplorerAction& action, const CExplorerSelection& sel);
    void RunDelete(const CExplorerItem& item);
    void RenameBracket(long lBracketID, bool bAbbreviation);
    void NewSeason();
    void FillToolList(CToolBarTool* tool, bool bTerms);
    void FillSportNodes();
    void DisableButtons();
    // Gives a node a list model of its layout.
    CExplorerListModel* AttachListModel(CExplorerNode* node, const CString& strLayout);
    void FillList(CExplorerNode* node, const CExplorerList& list);
    // A list that could not be filled is reported: at once, or once for
    // all lists of a refill (while m_nFillBatch is above 0).
    void ReportFillFailure(const QString& list, const CString& strError);
    void ShowFillFailures();

    std::unique_ptr<Ui::CQbClientFormView> m_ui;
    CClientLaunchers* m_launchers = nullptr;
    CExplorerNode* m_root = nullptr;
    // Lists that could not be filled, not yet reported: names and errors.
    int m_nFillBatch = 0;
    QStringList m_failedLists;
    QStringList m_fillErrors;
    // Owned through Qt's parent (this view).
    CWebColorSettingsDlg* m_pWebColorPane = nullptr;
    // The participant search pane (on the "Search" node) and its last search.
    QPointer<CParticipantSearchDlg> m_searchPane;
    CParticipantSearchFields m_searchFields;
    // The report panes, made at the first initial update, owned by the view.
    std::vector<CReportPaneEntry> m_reportPanes;
    void HangReportPanes();
    bool m_bSearched = false;
    void CreateSearchPane(CExplorerNode* node);
    int m_pageDelayMs = 2000;
    int m_bracketsDelayMs = 500;
};

// The main window's form view, or nullptr when there is none.
CQbClientFormView* GetClientFormView();
