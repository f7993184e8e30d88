/*
 * Builds a tree of nodes, each with a list, page or pane, for the current rights, term and sport,
 * and keeps it in step with what the user does. OnInitialUpdate makes the nodes once per login and
 * FillSportNodes fills them again at each sport switch, both reading the shared globals
 * (g_lTermID, g_lSportID, g_CurrentRights), which must be set first. A click goes through
 * SelectionOf, which turns it into plain data, then CExplorerCommands, which picks an action, then
 * Dispatch or RunDelete, which carry it out and refill the lists concerned. Nodes are looked up by
 * text each time, because a rebuild replaces them.
 */
#include "client/ui/shell/QbClientFormView.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include "client/core/shell/ClientCommands.h"
#include "client/ui/shell/ClientLaunchers.h"
#include "client/ui/shell/PublishRun.h"
#include "desktop/core/ChoiceLists.h"
#include "client/core/shell/ClientState.h"
#include "util/DialogModes.h"
#include "uikit/ExplorerCtrl.h"
#include "desktop/ui/ExplorerListModel.h"
#include "client/core/shell/ExplorerModel.h"
#include "desktop/ui/InputDlg.h"
#include "data/NewSeasonPassword.h"
#include "platform/Notice.h"
#include "platform/Shell.h"
#include "uikit/OutlookBarCtrl.h"
#include "client/ui/participants/ParticipantSearchDlg.h"
#include "desktop/ui/ReportPane.h"
#include "uikit/ToolBarCtrl.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "desktop/ui/WebColorSettingsDlg.h"
#include "ui_QbClientFormView.h"

namespace N = ExplorerNode;

namespace {
// Set at the end of the constructor. QPointer turns null by itself when the widget is destroyed,
// so GetClientFormView needs no reset in the destructor. With two views alive, the one built last
// is returned.
QPointer<CQbClientFormView> s_view;

// Gives a file URL, not a plain path; OnNodeSelected turns it back into a path with toLocalFile.
QString FileAddress(const CString& path) { return QUrl::fromLocalFile(ToQ(path)).toString(); }

// The desktop's opener reports a start even when no program takes HTML
// files: such a desktop is asked first.
bool OpenInDesktopBrowser(const CString& strPage) {
    return HasDesktopApplicationFor("text/html") && QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(strPage)));
}

// The opener is a function-local static, made at first use and shared by all views. It is returned
// by reference so that SetBrowserOpener can replace it in place.
CQbClientFormView::CBrowserOpener& BrowserOpener() {
    static CQbClientFormView::CBrowserOpener opener = OpenInDesktopBrowser;
    return opener;
}
}  // namespace

CQbClientFormView* GetClientFormView() { return s_view.data(); }

// Lays out and connects the controls but loads no data; that waits for OnInitialUpdate, when the
// user's rights are known.
CQbClientFormView::CQbClientFormView(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CQbClientFormView>()) {
    m_ui->setupUi(this);
    // Stretch 0 and 1 give the extra width of a growing window to the second pane; 200 and 900 are
    // only the starting shares.
    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);
    m_ui->splitter->setSizes({200, 900});
    m_ui->outlookBar->setMinimumWidth(170);
    m_ui->outlookBar->SetExplorer(m_ui->explorer);

    CToolBarCtrl* bar = m_ui->toolBar;
    // The first string is what Tool() is asked for later, while the event handlers compare Name()
    // with "Terms", "Sports" and "Publish". A change to either must be made in both places.
    bar->AddListTool("ID_Terms", "Terms", "Select a Term", 200);
    bar->AddListTool("ID_Sports", "Sports", "Select a Sport", 200);
    bar->AddSeparator();
    bar->AddButtonTool("ID_Publish", "Publish", "Publish Web Pages");

    connect(bar, &CToolBarCtrl::toolClick, this, &CQbClientFormView::OnToolClick);
    connect(bar, &CToolBarCtrl::comboCloseUp, this, &CQbClientFormView::OnToolComboChange);
    connect(m_ui->outlookBar, &COutlookBarCtrl::itemClicked, this, &CQbClientFormView::OnOutlookItemClick);
    connect(m_ui->explorer, &CExplorerCtrl::nodeSelected, this, &CQbClientFormView::OnNodeSelected);
    connect(m_ui->explorer, &CExplorerCtrl::entrySelected, this, &CQbClientFormView::OnEntrySelected);
    connect(m_ui->explorer, &CExplorerCtrl::entryOpened, this, &CQbClientFormView::OnEntryOpened);
    connect(m_ui->explorer, &CExplorerCtrl::entryRightClicked, this, &CQbClientFormView::OnEntryRightClick);
    connect(m_ui->explorer, &CExplorerCtrl::buttonPressed, this, &CQbClientFormView::OnExplorerButton);
    s_view = this;
}

CQbClientFormView::~CQbClientFormView() {
    // The controls report events while they are taken down (a list tool's
    // drop-down closes as it goes): none reaches a view being destroyed.
    disconnect(m_ui->toolBar, nullptr, this, nullptr);
    disconnect(m_ui->outlookBar, nullptr, this, nullptr);
    disconnect(m_ui->explorer, nullptr, this, nullptr);
    // Called in the destructor's body, while the members still exist and the child widgets, which
    // the QWidget base deletes later, do too.
    VkFinishPublishRuns(this);
}

CExplorerCtrl* CQbClientFormView::Explorer() const { return m_ui->explorer; }
COutlookBarCtrl* CQbClientFormView::OutlookBar() const { return m_ui->outlookBar; }
CToolBarCtrl* CQbClientFormView::ToolBar() const { return m_ui->toolBar; }

// Returns nullptr before the first initial update, when there is no root, and for a node the
// rights left out. Callers either check the result or pass it to a filler that accepts null.
CExplorerNode* CQbClientFormView::FindNode(const QString& text) const {
    return m_root ? m_ui->explorer->FindNode(text, m_root) : nullptr;
}

// ---- initial update

void CQbClientFormView::FillToolList(CToolBarTool* tool, bool bTerms) {
    // The sports are loaded for g_lTermID, so a new term must be stored before this is called for
    // the sports list.
    tool->Clear();
    std::vector<CIdEntry> entries;
    CString error;
    if (bTerms) CChoiceLists::LoadTerms(entries, error);
    else CChoiceLists::LoadSports(g_lTermID, entries, error);
    // Every entry carries its own id.
    for (const CIdEntry& e : entries) tool->AddItem(ToQ(e.text), e.id, -1);
    const long current = bTerms ? g_lTermID : g_lSportID;
    // A negative index means the current id is not among the entries: no row is selected and the
    // stored name is shown as text instead. After a term switch that name is empty, so the sports
    // list shows blank.
    const int index = CChoiceLists::IndexOfID(entries, current);
    tool->SetListIndex(index);
    if (index < 0) tool->SetText(ToQ(bTerms ? g_strTermName : g_strSportName));
}

// May run more than once: the nodes and the outlook bar are cleared and built anew, while the
// panes made the first time are kept and hung on the new nodes.
void CQbClientFormView::OnInitialUpdate() {
    WaitCursor wait;
    emit statusMessage("Loading " + ToQ(g_strSportName) + "...");
    FillToolList(m_ui->toolBar->Tool("ID_Terms"), true);
    FillToolList(m_ui->toolBar->Tool("ID_Sports"), false);
    CClientCommands::StampSportUsed(g_lSportID);

    CExplorerCtrl* ex = m_ui->explorer;
    ex->SetCaption("Quorbell Client");
    ex->SetLayoutValues(175, 250);
    ex->ResetToolbar();
    ex->AddButton(kExplorerEditButton, "Edit", 22);
    ex->AddButton(kExplorerDeleteButton, "Delete", 10);
    DisableButtons();
    AddExplorerLayouts(ex, CExplorerModel::ListLayouts());

    ex->ClearNodes();
    // Reset together with ClearNodes, so that FindNode does not search from a removed node before
    // the first new one is added.
    m_root = nullptr;
    // A parent must come before its children in Nodes(), because it is looked up among the nodes
    // already built. The first node made becomes the root that FindNode searches from.
    for (const CExplorerNodeDef& def : CExplorerModel::Nodes(g_CurrentRights)) {
        CExplorerNode* parent = def.parent.IsEmpty() ? nullptr : FindNode(ToQ(def.parent));
        CExplorerNode* node = ex->AddNode(parent, ToQ(def.text), ToQ(def.text), 0, 1, ToQ(def.layout));
        if (!m_root) m_root = node;
        AttachListModel(node, def.layout);
        FillList(node, CExplorerList{def.fixedEntries, ""});
        if (def.text == N::Search) CreateSearchPane(node);
        // The page view shows no frames: it shows the frameless index, whose
        // links open their pages in it (the frame page goes to a browser
        // when the node is chosen).
        if (def.content == ExplorerContent::Page)
            node->SetPageAddress(FileAddress(CClientCommands::CurrentPagesPath("LeaguesNF.html")), 7);
    }
    // Must come before FillSportNodes, which ends by refilling the report panes: on the first run
    // m_reportPanes is still empty until this call makes them.
    HangReportPanes();
    FillSportNodes();
    ex->SetCurrentNode(m_root);
    ex->Refresh();

    COutlookBarCtrl* bar = m_ui->outlookBar;
    bar->Clear();
    // The outlook bar is built after the tree because each item's node is checked with FindNode.
    for (const COutlookGroup& g : CExplorerModel::OutlookGroups(g_CurrentRights)) {
        const int group = bar->AddGroup(ToQ(g.caption), g.style);
        for (const COutlookItem& item : g.items) {
            // An item whose node the rights did not build is bound to none.
            const QString key = !item.node.IsEmpty() && FindNode(ToQ(item.node)) ? ToQ(item.node) : QString();
            bar->AddItem(group, ToQ(item.caption), 4, key);
        }
    }
    emit statusMessage(QString());
    emit filled();
}

// Every list that depends on the current sport, and the preview pages.
void CQbClientFormView::FillSportNodes() {
    // One message for every list that could not be read.
    ++m_nFillBatch;
    // Runs one filler if its node exists, then handles waiting events. Clicks and keys stay
    // queued, so the user cannot switch the sport halfway through. Timers still run: a pending
    // OnBracketsChanged may refill its list here, and a failure then joins this batch.
    auto step = [this](const char* node, auto fill) {
        if (CExplorerNode* n = FindNode(node)) (this->*fill)(n);
        // Long work: let the window repaint between the lists.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    step(N::Divisions, &CQbClientFormView::FillDivisionsNode);
    step(N::Brackets, &CQbClientFormView::FillBracketsNode);
    step(N::Leagues, &CQbClientFormView::FillLeaguesNode);
    step(N::Teams, &CQbClientFormView::FillTeamsNode);
    step(N::DaysOfPlay, &CQbClientFormView::FillDaysOfPlayNode);
    step(N::Facilities, &CQbClientFormView::FillFacilitiesNode);
    // A counter and not a flag, because FillFacilitiesNode opens a batch of its own: the count
    // goes 1, 2, back to 1, so its ShowFillFailures returns at once. Only here does it reach 0,
    // and the next line shows one message for everything.
    --m_nFillBatch;
    ShowFillFailures();
    if (CExplorerNode* n = FindNode(N::ColorScheme)) {
        n->SetContentArrangement(7);
        n->SetPreviewAddress(FileAddress(CClientCommands::ColorPreviewPath(g_strTermName, g_strSportName)));
        // Made once and reused for every later sport. It is handed the function CurrentColorTarget
        // rather than a result, so it can ask for the target of the sport that is current at the
        // time.
        if (!m_pWebColorPane) {
            m_pWebColorPane = new CWebColorSettingsDlg(&CClientCommands::CurrentColorTarget, this);
            // The view shows the page (or what is left of an older one).
            connect(m_pWebColorPane, &CWebColorSettingsDlg::previewWritten, this,
                    &CQbClientFormView::OnColorSchemePreview, Qt::QueuedConnection);
        }
        n->SetPane(m_pWebColorPane);
        // The pane outlives a sport switch, so its colors have to be loaded again at every fill.
        m_pWebColorPane->LoadColors();
    }
    RefillReportPanes();
    if (CExplorerNode* n = FindNode(N::PrintSchedules)) {
        n->SetContentArrangement(7);
        n->SetPreviewAddress(FileAddress(CClientCommands::DailyPreviewPath(g_strTermName, g_strSportName)));
    }
    if (CExplorerNode* n = FindNode(N::GameOfTheDay)) {
        n->SetContentArrangement(7);
        n->SetPreviewAddress(FileAddress(
            CClientCommands::GameOfDayPath(CClientCommands::IsGameOfDayPerSport(), g_strTermName, g_strSportName)));
    }
}

// ---- fillers

CExplorerListModel* CQbClientFormView::AttachListModel(CExplorerNode* node, const CString& strLayout) {
    return AttachExplorerListModel(node, CExplorerModel::ListLayouts(), strLayout);
}

// The cast gives nullptr for a node with no model or one of another class, and a null node is
// accepted too. FillList and SelectionOf rely on this.
CExplorerListModel* CQbClientFormView::ListModel(CExplorerNode* node) const {
    return node ? qobject_cast<CExplorerListModel*>(node->ListModel()) : nullptr;
}

// Does nothing for a null node or one without a list, so a FindNode result can be passed straight
// in. In that case a failed read is not reported either. Otherwise a failed list is still put in
// the model before the report.
void CQbClientFormView::FillList(CExplorerNode* node, const CExplorerList& list) {
    CExplorerListModel* model = ListModel(node);
    if (!model) return;
    model->SetList(list);
    if (list.Failed()) ReportFillFailure(node->Text(), list.error);
}

// List names are all kept, but an error text only once: if Leagues and Teams fail with the same
// error, the message names both lists and shows one error line. Outside a batch the message
// appears at once.
void CQbClientFormView::ReportFillFailure(const QString& list, const CString& strError) {
    m_failedLists << list;
    if (!m_fillErrors.contains(ToQ(strError))) m_fillErrors << ToQ(strError);
    if (m_nFillBatch == 0) ShowFillFailures();
}

// Does nothing while a batch is open or when nothing failed, so callers may call it after every
// fill. The wording depends on the number of lists: one is quoted alone, several are joined with
// commas.
void CQbClientFormView::ShowFillFailures() {
    if (m_nFillBatch > 0 || m_failedLists.isEmpty()) return;
    const QString text = (m_failedLists.size() == 1 ? QString("The list \"%1\" could not be read:")
                                                    : QString("These lists could not be read: %1."))
                             .arg(m_failedLists.join(", ")) +
                         "\n\n" + m_fillErrors.join("\n");
    // Cleared before the box opens, since a timer may start another fill while the box is up, and
    // its failure would otherwise repeat these names.
    m_failedLists.clear();
    m_fillErrors.clear();
    AfxMessageBox(ToC(text), MB_OK | MB_ICONEXCLAMATION);
}

void CQbClientFormView::FillDaysOfPlayNode(CExplorerNode* node) {
    FillList(node, CExplorerModel::DaysOfPlay(g_lSportID, g_CurrentRights));
}
void CQbClientFormView::FillLeaguesNode(CExplorerNode* node) {
    FillList(node, CExplorerModel::Leagues(g_lSportID, g_CurrentRights));
}
void CQbClientFormView::FillDivisionsNode(CExplorerNode* node) {
    FillList(node, CExplorerModel::Divisions(g_lSportID, g_CurrentRights));
    // Needs its own null check: FillList above accepts a null node, this call does not.
    if (node) node->SetOption(true);
}
void CQbClientFormView::FillTeamsNode(CExplorerNode* node) { FillList(node, CExplorerModel::Teams(g_lSportID)); }
void CQbClientFormView::FillBracketsNode(CExplorerNode* node) {
    FillList(node, CExplorerModel::Brackets(g_lSportID, g_CurrentRights));
}

void CQbClientFormView::FillPlayingAreasList(CExplorerNode* node, long lFacilityID, const CString& strAddedBy) {
    FillList(node, CExplorerModel::PlayingAreas(lFacilityID, strAddedBy, g_CurrentRights));
}

// Rebuilds the node in a fixed order: its rows are emptied, the old facility nodes removed, the
// new ones made with their playing areas, and only then the node's own list is filled. Every old
// child node is gone afterwards, so no pointer to one may be kept across this call.
void CQbClientFormView::FillFacilitiesNode(CExplorerNode* node) {
    if (!node) return;
    CExplorerCtrl* ex = m_ui->explorer;
    FillList(node, {});
    while (CExplorerNode* child = node->FirstChild()) ex->RemoveNode(child);
    ++m_nFillBatch;
    const CFacilityNodes facilities = CExplorerModel::Facilities(g_CurrentRights);
    for (const CFacilityNode& f : facilities.facilities) {
        // The id is passed along with the name, so two facilities with the same name still differ:
        // id 12 gives "12".
        CExplorerNode* child =
            ex->AddNode(node, ToQ(f.facility.text), QString::number(f.facility.id), 0, 1, node->LayoutName());
        // The facility is stored as the owner of its node's list. SelectionOf and
        // OpenPlayingAreaDialog read the facility's id and product code back from there.
        AttachListModel(child, ToC(node->LayoutName()))->SetOwner(f.facility);
        FillList(child, f.areas);
    }
    FillList(node, facilities.list);
    --m_nFillBatch;
    ShowFillFailures();
    ex->Refresh();
}

// Makes the Facilities node current, since the facility node that was current before may have been
// removed by the refill.
void CQbClientFormView::RefreshFacilitiesNode() {
    CExplorerNode* node = FindNode(N::Facilities);
    if (!node) return;
    FillFacilitiesNode(node);
    m_ui->explorer->SetCurrentNode(node);
}

// ---- launchers

void CQbClientFormView::OpenBracketDialog(long lBracketID) {
    // Loaded only to learn whether the bracket still exists, as the list may be older than the
    // data. The dialog gets just the id.
    CBracketRename bracket;
    if (!bracket.Load(lBracketID)) {
        AfxMessageBox("Bracket no longer exist. Abort edit.");
        return;
    }
    if (m_launchers) m_launchers->BracketDialog(lBracketID, true);
}

void CQbClientFormView::OpenFacilityDialog(long lMode, long lFacilityID) {
    // The tree is rebuilt only when the dialog returns true; without launchers nothing happens.
    if (m_launchers && m_launchers->FacilityDialog(lMode, lFacilityID)) RefreshFacilitiesNode();
}

// The facility is given as its node, whose list model knows the owner. A null node or one without
// a list opens no dialog.
void CQbClientFormView::OpenPlayingAreaDialog(long lMode, CExplorerNode* facility, long lAreaID) {
    CExplorerListModel* model = ListModel(facility);
    if (!model) return;
    // A copy, because the same model is given a new list after the dialog and the id and product
    // code are needed for that.
    const CListEntry owner = model->Owner();
    if (!m_launchers || !m_launchers->PlayingAreaDialog(lMode, owner.id, lAreaID)) return;
    // Rebuilt with the facility's own product code.
    FillPlayingAreasList(facility, owner.id, owner.addedBy);
    m_ui->explorer->SetCurrentNode(facility);
}

// In new-season mode the divisions and teams are left alone here, because NewSeason refills both
// itself after its last dialog.
void CQbClientFormView::OpenLeaguesDialog(long lMode) {
    if (m_launchers) m_launchers->LeaguesDialog(lMode);
    // Whatever the dialog returned.
    FillLeaguesNode(FindNode(N::Leagues));
    if (lMode != VK_MODE_NEW_SEASON) {
        FillDivisionsNode(FindNode(N::Divisions));
        FillTeamsNode(FindNode(N::Teams));
    }
}

void CQbClientFormView::OpenDaysOfPlayDialog(long lMode, long lID) {
    if (m_launchers && m_launchers->DaysOfPlayDialog(lMode, lID)) FillDaysOfPlayNode(FindNode(N::DaysOfPlay));
}

void CQbClientFormView::OpenRankingsDialog(long lMode) {
    if (m_launchers) m_launchers->RankingsDialog(lMode);
}

void CQbClientFormView::OpenDivisionDialog(long lMode, long lID) {
    if (!m_launchers || !m_launchers->DivisionDialog(lMode, lID)) return;
    FillTeamsNode(FindNode(N::Teams));
    FillDivisionsNode(FindNode(N::Divisions));
}

// The refill is queued, so it runs after the event that opened the dialog has been handled, and is
// dropped if the view is destroyed first. It uses m_searchFields as they are at that time. Without
// an earlier search there is nothing to repeat.
void CQbClientFormView::OpenParticipantDialog(long lMode, long lID) {
    // An edited participant is listed anew by the last search.
    if (m_launchers && m_launchers->ParticipantDialog(lMode, lID) && lMode == VK_MODE_EDIT && m_bSearched)
        QMetaObject::invokeMethod(this, [this] { OnParticipantSearch(m_searchFields); }, Qt::QueuedConnection);
}

// ---- toolbar and outlook bar

void CQbClientFormView::OnToolClick(CToolBarTool* tool) {
    if (!tool || tool->Name() != "Publish") return;
    VkStartPublish(this);
}

// Changing the term takes two steps: closing the Terms list leaves no current sport and locks the
// explorer, and choosing a sport fills the tree and unlocks it. Until then the tree still holds
// the old sport's lists, so it must not be usable.
void CQbClientFormView::OnToolComboChange(CToolBarTool* tool) {
    if (!tool) return;
    if (tool->Name() == "Terms") {
        const int index = tool->ListIndex();
        if (index >= 0) {
            g_strTermName = ToC(tool->ItemText(index));
            g_lTermID = tool->ItemData(index);
        }
        // No sport of the old term stays current.
        g_lSportID = -1;
        g_strSportName.Empty();
        // Comes after the globals are changed, because FillToolList reads the term to load and the
        // sport to select from them.
        FillToolList(m_ui->toolBar->Tool("ID_Sports"), false);
        m_ui->outlookBar->SetState(2);
        m_ui->explorer->setEnabled(false);
        return;
    }
    if (tool->Name() != "Sports") return;
    m_ui->outlookBar->SetState(2);
    m_ui->explorer->setEnabled(false);
    // With index -1 and no current sport the method returns and the explorer stays locked. With
    // index -1 and sport 7 current, sport 7 is filled again and the explorer unlocked. With index
    // 2 the sport in that row becomes current and is filled.
    const int index = tool->ListIndex();
    if (index < 0) {
        // Closed without a choice: a current sport is refilled, none waits.
        if (g_lSportID < 0) return;
    } else {
        // The name and id are set before FillSportNodes, because the fillers use the id and the
        // preview paths use the name.
        g_strSportName = ToC(tool->ItemText(index));
        g_lSportID = tool->ItemData(index);
    }
    WaitCursor wait;
    emit statusMessage("Loading " + ToQ(g_strSportName) + "...");
    m_ui->outlookBar->SetState(0);
    m_ui->explorer->setEnabled(true);
    CClientCommands::StampSportUsed(g_lSportID);
    FillSportNodes();
    if (CExplorerNode* divisions = FindNode(N::Divisions)) m_ui->explorer->SetCurrentNode(divisions);
    m_ui->explorer->Refresh();
    emit statusMessage(QString());
    emit filled();
}

// Commands are recognized by caption, so these texts must match those from
// CExplorerModel::OutlookGroups; a caption changed only there would silently do nothing. Other
// captions just turn the buttons off and move the focus.
void CQbClientFormView::OnOutlookItemClick(int, int, const QString& caption) {
    DisableButtons();
    m_ui->explorer->setFocus();
    if (caption == "New Season") NewSeason();
    else if (caption == "Add Participant") OpenParticipantDialog(0, -1);
    else if (caption == "Rankings") OpenRankingsDialog(1);
}

void CQbClientFormView::NewSeason() {
    CInputDlg input(this);
    input.m_bPassword = 1;
    input.m_strPrompt = "Enter New Season Password -";
    if (input.exec() != QDialog::Accepted) return;
    const bool valid = CNewSeasonPassword::Verify(input.m_strValue);
    // The dialog object lives until the method ends, through all the dialogs below, so the typed
    // password is emptied as soon as it has been checked.
    input.m_strValue.Empty();
    if (!valid) {
        AfxMessageBox("Invalid Password.");
        return;
    }
    CString error;
    {
        WaitCursor wait;
        // Once this succeeds, nothing below takes it back, whatever the dialogs return. That is
        // why the lists at the end are refilled without looking at any result. The block ends the
        // wait cursor before the first dialog opens.
        if (!CClientCommands::NewSeason(g_lSportID, error)) {
            AfxMessageBox(error);
            return;
        }
    }
    OpenDaysOfPlayDialog(2, -1);
    OpenLeaguesDialog(2);
    OpenRankingsDialog(2);
    OpenDivisionDialog(2, -1);
    FillTeamsNode(FindNode(N::Teams));
    FillBracketsNode(FindNode(N::Brackets));
    // The days of play and divisions are gone as well.
    FillDaysOfPlayNode(FindNode(N::DaysOfPlay));
    FillDivisionsNode(FindNode(N::Divisions));
}

// ---- explorer events

void CQbClientFormView::DisableButtons() {
    m_ui->explorer->EnableButton(kExplorerEditButton, false);
    m_ui->explorer->EnableButton(kExplorerDeleteButton, false);
}

// Turns a clicked item into plain texts and ids, so that CExplorerCommands can decide without
// touching a control. The result has one of three forms: nothing selected, a folder row (a child
// node shown in its parent's list), or an entry of the node's own list.
CExplorerSelection CQbClientFormView::SelectionOf(const CExplorerItem& item) const {
    CExplorerSelection sel;
    CExplorerNode* node = item.node ? item.node : m_ui->explorer->CurrentNode();
    if (node) {
        sel.node = ToC(node->Text());
        if (node->Parent()) sel.parentNode = ToC(node->Parent()->Text());
    }
    // The node names are already filled in at this point, so a command can still depend on the
    // node when no row is selected.
    if (!item.IsValid()) {
        sel.none = true;
        return sel;
    }
    sel.folderRow = item.IsFolder();
    if (sel.folderRow) {
        sel.entry.text = ToC(item.folder->Text());
        // A facility's row in the Facilities list is a folder, so its id comes from the owner of
        // the child node's list.
        if (node && node->Text() == N::Facilities) {
            if (const CExplorerListModel* areas = ListModel(item.folder)) {
                sel.facilityID = areas->Owner().id;
                sel.facilityAddedBy = areas->Owner().addedBy;
            }
        }
        return sel;
    }
    if (const CExplorerListModel* model = ListModel(node)) {
        sel.entry = model->Entry(item.entry);
        // One level down: for a playing area the current node is the facility itself, recognized
        // by its parent being Facilities, and the id comes from that node's own list.
        if (sel.parentNode == N::Facilities) {
            sel.facilityID = model->Owner().id;
            sel.facilityAddedBy = model->Owner().addedBy;
        }
    }
    return sel;
}

void CQbClientFormView::SetBrowserOpener(CBrowserOpener opener) {
    BrowserOpener() = opener ? std::move(opener) : CBrowserOpener(OpenInDesktopBrowser);
}

void CQbClientFormView::OnNodeSelected(CExplorerNode* node) {
    DisableButtons();
    if (node && node->Text() == N::CurrentPages && !node->PageAddress().isEmpty()) {
        // The frame page is taken from the folder of the node's own page: an address ending in
        // /pages/LeaguesNF.html opens /pages/leagues.html.
        const QFileInfo index(QUrl(node->PageAddress()).toLocalFile());
        BrowserOpener()(ToC(index.absoluteDir().filePath("leagues.html")));
    }
}

void CQbClientFormView::OnEntrySelected(const CExplorerItem& item) {
    DisableButtons();
    // The rights decide for each entry, so the buttons are turned off first and then set from this
    // result.
    const CButtonState state = CExplorerCommands::EnabledButtons(SelectionOf(item), g_CurrentRights);
    m_ui->explorer->EnableButton(kExplorerEditButton, state.edit);
    m_ui->explorer->EnableButton(kExplorerDeleteButton, state.del);
}

void CQbClientFormView::OnEntryOpened(const CExplorerItem& item) {
    const CExplorerSelection sel = SelectionOf(item);
    Dispatch(CExplorerCommands::OnOpened(sel, g_CurrentRights), sel);
}

// The selection is needed only for the roster dialog, which shows the entry's text and two of its
// columns. There is no default case, so the compiler can warn when a new kind is not handled.
void CQbClientFormView::Dispatch(const CExplorerAction& action, const CExplorerSelection& sel) {
    using A = CExplorerAction;
    switch (action.kind) {
    case A::None: break;
    case A::LeaguesDialog: OpenLeaguesDialog(action.mode); break;
    case A::DivisionDialog: OpenDivisionDialog(action.mode, action.id); break;
    case A::DaysOfPlayDialog: OpenDaysOfPlayDialog(action.mode, action.id); break;
    case A::FacilityDialog: OpenFacilityDialog(action.mode, action.id); break;
    // The current node is taken as the facility; OpenPlayingAreaDialog returns if it has no list
    // model.
    case A::PlayingAreaDialog: OpenPlayingAreaDialog(action.mode, m_ui->explorer->CurrentNode(), action.id); break;
    case A::SeedingDialog:
        if (m_launchers) m_launchers->SeedingDialog();
        break;
    case A::ScoresDialog:
        if (m_launchers) m_launchers->ScoresDialog(action.leagueScores, action.editScores);
        break;
    case A::BracketDialog: OpenBracketDialog(action.id); break;
    case A::RosterDialog:
        if (m_launchers) m_launchers->RosterDialog(sel.entry.text, sel.entry.Column(1), sel.entry.Column(2), action.id);
        break;
    case A::ParticipantDialog: OpenParticipantDialog(action.mode, action.id); break;
    }
}

void CQbClientFormView::OnEntryRightClick(const CExplorerItem& item, const QPoint& globalPos) {
    CExplorerNode* node = m_ui->explorer->CurrentNode();
    if (!node || node->Text() != N::Brackets || !item.IsValid() || item.IsFolder() || !g_CurrentRights.GetEditBracket())
        return;
    // Kept as a copy: events still run while the menu is open, and OnBracketsChanged may refill
    // the list under it.
    const CListEntry entry = SelectionOf(item).entry;
    if (!entry.IsRow()) return;
    QMenu menu(this);
    QAction* rename = menu.addAction("Rename Bracket");
    QAction* abbreviation = menu.addAction("Change Abbreviation");
    // Null when the menu is closed without a choice, which matches neither action below.
    QAction* chosen = menu.exec(globalPos);
    if (chosen == rename) RenameBracket(entry.id, false);
    else if (chosen == abbreviation) RenameBracket(entry.id, true);
}

void CQbClientFormView::RenameBracket(long lBracketID, bool bAbbreviation) {
    CBracketRename bracket;
    if (!bracket.Load(lBracketID)) return;
    const CString current = bAbbreviation ? bracket.AbbreviationToEdit() : bracket.NameToEdit();
    CInputDlg input(this);
    input.m_strPrompt = bAbbreviation ? "Change Bracket Abbreviation -" : "Edit Bracket Name -";
    input.m_strValue = current;
    // Cancelling or leaving the text as it was writes nothing.
    if (input.exec() != QDialog::Accepted || input.m_strValue == current) return;
    CString error;
    const bool ok = bAbbreviation ? bracket.ChangeAbbreviation(input.m_strValue, error) : bracket.Rename(input.m_strValue, error);
    if (!ok) {
        AfxMessageBox(error);
        return;
    }
    // The current node was checked to be Brackets in OnEntryRightClick, before the menu opened.
    FillBracketsNode(m_ui->explorer->CurrentNode());
    m_ui->explorer->Refresh();
}

void CQbClientFormView::OnExplorerButton(int id) {
    const CExplorerItem item = m_ui->explorer->SelectedItem();
    if (id == kExplorerDeleteButton) {
        RunDelete(item);
        return;
    }
    if (id != kExplorerEditButton) return;
    const CExplorerSelection sel = SelectionOf(item);
    const CExplorerAction action = CExplorerCommands::OnEdit(sel, g_CurrentRights);
    // Handled apart from Dispatch, which would pass action.mode: from the Edit button the dialog
    // always gets mode 1.
    if (action.kind == CExplorerAction::PlayingAreaDialog) {
        OpenPlayingAreaDialog(1, m_ui->explorer->CurrentNode(), action.id);
        return;
    }
    Dispatch(action, sel);
}

// PlanDelete first decides what would happen, and nothing is deleted until the user answers Yes.
// The plan can end the method early in three ways: nothing to do, the leagues dialog opened
// instead, or a refusal shown with its reason.
void CQbClientFormView::RunDelete(const CExplorerItem& item) {
    const CDeletePlan plan = CExplorerCommands::PlanDelete(SelectionOf(item), g_CurrentRights);
    if (plan.kind == CDeletePlan::None) return;
    if (plan.kind == CDeletePlan::OpenLeagues) {
        OpenLeaguesDialog(1);
        return;
    }
    if (!plan.refusal.IsEmpty()) {
        AfxMessageBox(plan.refusal, MB_OK);
        return;
    }
    const CString caption = plan.caption.IsEmpty() ? GetNoticeAppTitle() : plan.caption;
    // Any answer but Yes, including a closed box, leaves the data as it is.
    if (MessageBox(nullptr, plan.question, caption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CString error;
    {
        WaitCursor wait;
        if (!CExplorerCommands::RunDelete(plan, error)) {
            AfxMessageBox(error, MB_OK);
            return;
        }
    }
    // Each kind refreshes the lists its deletion can affect: a day of play also refills divisions
    // and teams, while a playing area just loses its row without a new read. None and OpenLeagues
    // have already returned above.
    switch (plan.kind) {
    case CDeletePlan::Facility: RefreshFacilitiesNode(); break;
    case CDeletePlan::PlayingArea:
        if (item.node && item.entry >= 0) item.node->RemoveEntry(item.entry);
        break;
    case CDeletePlan::Division:
        FillDivisionsNode(FindNode(N::Divisions));
        FillTeamsNode(FindNode(N::Teams));
        break;
    case CDeletePlan::DayOfPlay:
        FillDaysOfPlayNode(FindNode(N::DaysOfPlay));
        FillDivisionsNode(FindNode(N::Divisions));
        FillTeamsNode(FindNode(N::Teams));
        break;
    case CDeletePlan::Bracket: FillBracketsNode(m_ui->explorer->CurrentNode()); break;
    default: break;
    }
    m_ui->explorer->Refresh();
}

// ---- what panes and dialogs ask of the view (never blocking: another
// program may still be writing the page, so it is read again after a while)

void CQbClientFormView::OnColorSchemePreview() {
    CExplorerNode* node = FindNode(N::ColorScheme);
    if (!node) return;
    // The address is set again because the term or sport may have changed, and then reloaded
    // explicitly because a rewritten page can have the same address as before.
    node->SetPreviewAddress(FileAddress(CClientCommands::ColorPreviewPath(g_strTermName, g_strSportName)));
    node->ReloadPreview();
}

void CQbClientFormView::OnDailyPreview() {
    // The node and the path are looked up when the timer fires, not when it is set: within the
    // delay the tree may be rebuilt or the sport switched. With the view as context, the call is
    // dropped if the view is destroyed.
    QTimer::singleShot(m_pageDelayMs, this, [this] {
        CExplorerNode* node = FindNode(N::PrintSchedules);
        if (!node) return;
        node->SetPreviewAddress(FileAddress(CClientCommands::DailyPreviewPath(g_strTermName, g_strSportName)));
        node->ReloadPreview();
    });
}

void CQbClientFormView::OnParticipantSearch(const CParticipantSearchFields& fields) {
    // Stored before the node is looked up, so that OpenParticipantDialog can repeat the search
    // after an edit.
    m_searchFields = fields;
    m_bSearched = true;
    CExplorerNode* node = FindNode(N::Search);
    if (!node) return;
    WaitCursor wait;
    FillList(node, CExplorerModel::Participants(fields));
}

CParticipantSearchDlg* CQbClientFormView::SearchPane() const { return m_searchPane; }

// The panes live as long as the view; a second initial update hangs the
// same panes on the new nodes.
void CQbClientFormView::HangReportPanes() {
    if (m_reportPanes.empty()) {
        m_reportPanes = CreateReportPanes(this);
        for (const CReportPaneEntry& e : m_reportPanes) {
            // The panes are made as children of the view, so one whose node the rights did not
            // build would otherwise appear with it, belonging to no node.
            e.pane->hide();
            const QString node = ToQ(e.node);
            // Only these two panes are connected to a preview. The connections are queued, so the
            // view reacts after the pane's own code has returned.
            if (node == N::PrintSchedules)
                connect(e.pane, &CReportPane::previewWritten, this, &CQbClientFormView::OnDailyPreview, Qt::QueuedConnection);
            else if (node == N::GameOfTheDay)
                connect(e.pane, &CReportPane::previewWritten, this, &CQbClientFormView::OnGameOfTheDayPreview,
                        Qt::QueuedConnection);
        }
    }
    for (const CReportPaneEntry& e : m_reportPanes)
        if (CExplorerNode* n = FindNode(ToQ(e.node))) n->SetPane(e.pane);
}

CReportPane* CQbClientFormView::ReportPane(const QString& node) const {
    for (const CReportPaneEntry& e : m_reportPanes)
        if (node == e.node) return e.pane;
    return nullptr;
}

void CQbClientFormView::RefillReportPanes() {
    for (const CReportPaneEntry& e : m_reportPanes) e.pane->FillLists();
}

// The pane lives as long as the view; a second initial update hangs the
// same pane on the new node.
void CQbClientFormView::CreateSearchPane(CExplorerNode* node) {
    // The pointer also turns null if the pane is deleted elsewhere, and a new pane is then made.
    // The queued lambda reads the fields when it runs, not when the signal is sent.
    if (!m_searchPane) {
        m_searchPane = new CParticipantSearchDlg(this);
        // The pane asks; the view lists once the pane's click is over.
        connect(m_searchPane, &CParticipantSearchDlg::searchPosted, this,
                [this] { OnParticipantSearch(m_searchPane->Fields()); }, Qt::QueuedConnection);
    }
    node->SetPane(m_searchPane);
}

void CQbClientFormView::OnBracketsChanged() {
    // Each call starts its own timer, so three quick changes give three refills. FindNode may
    // return null here, which FillBracketsNode accepts; the Print Brackets pane is refilled as
    // well because it lists brackets of its own.
    QTimer::singleShot(m_bracketsDelayMs, this, [this] {
        FillBracketsNode(FindNode(N::Brackets));
        if (CReportPane* pane = ReportPane(N::PrintBrackets)) pane->FillLists();
    });
}

void CQbClientFormView::OnGameOfTheDayPreview() {
    // Waits like OnDailyPreview, and also asks IsGameOfDayPerSport only when the timer fires, so
    // the path follows the setting as it is then.
    QTimer::singleShot(m_pageDelayMs, this, [this] {
        CExplorerNode* node = FindNode(N::GameOfTheDay);
        if (!node) return;
        node->SetPreviewAddress(FileAddress(
            CClientCommands::GameOfDayPath(CClientCommands::IsGameOfDayPerSport(), g_strTermName, g_strSportName)));
        node->ReloadPreview();
    });
}
