/*
 * Fills the administration program's explorer with nodes, lists and panes according to the user's
 * rights, and turns clicks into dialogs, deletions and imports. OnInitialUpdate builds it all and
 * needs the launchers set before it. An explorer event becomes a CServerSelection,
 * CServerExplorerCommands decides from it and the rights what is to happen, and Dispatch carries
 * that out. After a dialog or a deletion the list concerned is read again, and ShowSelection
 * brings Edit and Delete into line with the row selected now. Imports run as child processes that
 * report back through signals.
 */
#include "server/ui/shell/QbServerFormView.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <functional>

#include "uikit/ExplorerCtrl.h"
#include "desktop/ui/ExplorerListModel.h"
#include "server/core/settings/FrameSetup.h"
#include "desktop/ui/InputDlg.h"
#include "platform/Notice.h"
#include "uikit/OutlookBarCtrl.h"
#include "server/core/shell/ServerExplorerModel.h"
#include "server/ui/shell/ServerLaunchers.h"
#include "server/core/shell/ServerState.h"
#include "platform/Shell.h"
#include "dbcore/VkTable.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_QbServerFormView.h"

namespace N = ServerNode;

namespace {

// The pane each pane node shows.
bool PaneOf(const QString& node, EServerPane& pane) {
    // Keyed by the node's text, so a node with a pane needs its entry here. Texts that are not in
    // the table make the function return false and leave the caller's pane variable unset.
    static const std::pair<const char*, EServerPane> panes[] = {
        {N::Security, EServerPane::WebSettings}, {N::ColorScheme, EServerPane::ColorScheme},
        {N::FrameSetup, EServerPane::FrameSetup}, {N::Options, EServerPane::Options},
        {N::CaptainList, EServerPane::CaptainList}, {N::GameSummary, EServerPane::GameReport},
        {N::Categories, EServerPane::Categories},
    };
    for (const auto& p : panes)
        if (node == p.first) {
            pane = p.second;
            return true;
        }
    return false;
}

}  // namespace

CQbServerFormView::CQbServerFormView(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CQbServerFormView>()) {
    m_ui->setupUi(this);
    // Extra width goes to the explorer; the outlook bar keeps its own when the window grows.
    m_ui->splitter->setStretchFactor(0, 0);
    m_ui->splitter->setStretchFactor(1, 1);
    m_ui->splitter->setSizes({170, 790});
    m_ui->outlookBar->setMinimumWidth(150);
    m_ui->outlookBar->SetExplorer(m_ui->explorer);
    connect(m_ui->outlookBar, &COutlookBarCtrl::itemClicked, this, &CQbServerFormView::OnOutlookItemClick);
    connect(m_ui->explorer, &CExplorerCtrl::nodeSelected, this, &CQbServerFormView::OnNodeSelected);
    connect(m_ui->explorer, &CExplorerCtrl::entrySelected, this, &CQbServerFormView::OnEntrySelected);
    connect(m_ui->explorer, &CExplorerCtrl::entryOpened, this, &CQbServerFormView::OnEntryOpened);
    connect(m_ui->explorer, &CExplorerCtrl::entryRightClicked, this, &CQbServerFormView::OnEntryRightClick);
    connect(m_ui->explorer, &CExplorerCtrl::buttonPressed, this, &CQbServerFormView::OnExplorerButton);
}

CQbServerFormView::~CQbServerFormView() {
    // The child widgets outlive m_ui, since QWidget's destructor deletes them after this class's
    // members are gone. A signal sent by one of them that late would reach slots that use m_ui.
    disconnect(m_ui->outlookBar, nullptr, this, nullptr);
    disconnect(m_ui->explorer, nullptr, this, nullptr);
    // An import still running is left to finish: stopping it would lose
    // the run.
    for (QProcess* process : findChildren<QProcess*>()) {
        // Cut before the wait: the handler of the finished signal would otherwise refill the
        // template list and show a message from within the destructor. The wait has no time limit,
        // so closing the window blocks until the import ends.
        disconnect(process, nullptr, this, nullptr);
        process->waitForFinished(-1);
    }
}

CExplorerCtrl* CQbServerFormView::Explorer() const { return m_ui->explorer; }
COutlookBarCtrl* CQbServerFormView::OutlookBar() const { return m_ui->outlookBar; }

CExplorerNode* CQbServerFormView::FindNode(const QString& text) const {
    // Before the first node exists there is no root to search from, and the answer is null.
    return m_root ? m_ui->explorer->FindNode(text, m_root) : nullptr;
}

QWidget* CQbServerFormView::Pane(const QString& node) const {
    const auto it = m_panes.find(node);
    return it == m_panes.end() ? nullptr : it->second;
}

CExplorerListModel* CQbServerFormView::ListModel(CExplorerNode* node) const {
    // Null for a null node and for a node whose model is of another type, so callers test the
    // result instead of the node.
    return node ? qobject_cast<CExplorerListModel*>(node->ListModel()) : nullptr;
}

QString CQbServerFormView::PreviewAddress(const CString& file) const {
    return QUrl::fromLocalFile(ToQ(g_strProgramFolder + "/previews/" + file)).toString();
}

// ---- initial update

void CQbServerFormView::OnInitialUpdate() {
    WaitCursor wait;
    CExplorerCtrl* ex = m_ui->explorer;
    ex->SetCaption("Quorbell Server");
    ex->SetLayoutValues(150, 390);
    ex->ResetToolbar();
    ex->AddButton(kServerEditButton, "Edit", 22);
    ex->AddButton(kServerDeleteButton, "Delete", 10);
    // No command is tied to Print.
    ex->AddButton(kServerPrintButton, "Print", 21);
    DisableButtons();
    AddExplorerLayouts(ex, CServerExplorerModel::ListLayouts());

    ex->ClearNodes();
    // Reset together with the nodes, as the old root is gone. The first node added below becomes
    // the new one, and FindNode answers null until then.
    m_root = nullptr;
    for (const CServerNodeDef& def : CServerExplorerModel::Nodes(g_CurrentRights)) {
        // The parent is looked up by its text among the nodes added so far, so the definitions
        // have to list a parent before its children.
        CExplorerNode* parent = def.parent.IsEmpty() ? nullptr : FindNode(ToQ(def.parent));
        CExplorerNode* node = ex->AddNode(parent, ToQ(def.text), ToQ(def.text), 0, 1, ToQ(def.layout));
        if (!m_root) m_root = node;
        AttachListModel(node, def.layout);
        if (def.pane) MakePane(node);
        // A text view cannot show the frameset: it opens in the browser.
        if (def.text == N::ColorScheme) {
            node->SetContentArrangement(7);
            node->SetPreviewAddress(PreviewAddress(def.previewFile));
        }
        if (def.text == N::Templates) FillTemplateList();
        if (def.text == N::Controls) FillControlList();
    }
    // Reading the terms and facilities is spared for a user without the maintenance right.
    if (g_CurrentRights.GetMaintenance()) {
        FillTermList();
        FillFacilityList();
    }
    FillUserList();
    // Selected after the lists are filled, so the root is what the user sees first.
    ex->SetCurrentNode(m_root);
    ex->Refresh();

    COutlookBarCtrl* bar = m_ui->outlookBar;
    bar->Clear();
    for (const CServerOutlookGroup& g : CServerExplorerModel::OutlookGroups(g_CurrentRights)) {
        const int group = bar->AddGroup(ToQ(g.caption), 0);
        for (const CString& item : g.items) bar->AddItem(group, ToQ(item), 4, ToQ(item));
    }
}

void CQbServerFormView::MakePane(CExplorerNode* node) {
    EServerPane kind;
    // A node without an entry in the table of panes is left as it is.
    if (!PaneOf(node->Text(), kind)) return;
    // A pane made earlier is taken again, so a repeated initial update neither makes a second one
    // nor loses what its fields hold.
    QWidget* pane = Pane(node->Text());
    if (!pane && m_launchers) {
        pane = m_launchers->CreatePane(kind, this);
        if (pane) {
            // A child widget that was not hidden explicitly would appear over the view as soon as
            // the window is shown.
            pane->hide();
            m_panes[node->Text()] = pane;
        }
    }
    if (pane) node->SetPane(pane);
}

void CQbServerFormView::RefreshExplorer() { m_ui->explorer->Refresh(); }

void CQbServerFormView::OnColorSchemePreview() {
    if (CExplorerNode* node = FindNode(N::ColorScheme)) node->ReloadPreview();
}

void CQbServerFormView::OnFrameSetupPreview() {
    // Nothing opens when the user's rights gave no such node or when opening in the browser is
    // switched off.
    if (!FindNode(N::FrameSetup) || !m_bOpenFramesInBrowser) return;
    CString reason;
    // As with ShellExecute, a result up to 32 is a failure and a greater one a success: 2 shows
    // the message, 33 does not.
    if (ShellOpenDocument(g_strProgramFolder + "/previews/leagues.html", &reason) <= 32)
        AfxMessageBox(CString(kShellExecuteFailed) + reason, MB_OK);
}

// ---- fillers

CExplorerListModel* CQbServerFormView::AttachListModel(CExplorerNode* node, const CString& strLayout) {
    return AttachExplorerListModel(node, CServerExplorerModel::ListLayouts(), strLayout);
}

void CQbServerFormView::FillList(CExplorerNode* node, const CExplorerList& list) {
    // The model takes the list even when reading it failed; the message after it then names the
    // node and gives the error the list carries.
    if (CExplorerListModel* model = ListModel(node)) model->SetList(list);
    if (list.Failed())
        AfxMessageBox(CString::Sprintf("The list \"%s\" could not be read:\n\n%s", ToC(node->Text()), list.error),
                      MB_OK | MB_ICONEXCLAMATION);
}

void CQbServerFormView::FillTermList() {
    CExplorerNode* terms = FindNode(N::Terms);
    if (!terms) return;
    CExplorerCtrl* ex = m_ui->explorer;
    // The node's own list stays empty while its child nodes are exchanged and is filled once the
    // new ones stand, so no row of the old terms is left over in between.
    FillList(terms, {});
    while (CExplorerNode* child = terms->FirstChild()) ex->RemoveNode(child);
    // One call brings the terms, the sports of each and the rows for the Terms node itself, so the
    // nodes and the list come from the same reading.
    const CTermNodes nodes = CServerExplorerModel::Terms(g_CurrentRights);
    for (const CTermNode& t : nodes.terms) {
        // The text is the term's name and the key its id: the term with id 12 is found again under
        // "12" even after a rename, which is how RenameTerm looks it up.
        CExplorerNode* child = ex->AddNode(terms, ToQ(t.term.text), QString::number(t.term.id), 0, 1, ServerLayout::Main);
        // The owner ties the node to its stored term. FillSportList and the sport dialog take the
        // term's id from it later, so a node without it could not be refilled.
        AttachListModel(child, ServerLayout::Main)->SetOwner(t.term);
        FillList(child, t.sports);
    }
    FillList(terms, nodes.list);
    ex->Refresh();
}

void CQbServerFormView::FillSportList(CExplorerNode* term) {
    // Reads the sports of one term and leaves the other nodes alone. A null node or one without a
    // list model is passed over.
    if (CExplorerListModel* model = ListModel(term))
        FillList(term, CServerExplorerModel::Sports(model->Owner().id, g_CurrentRights));
}

void CQbServerFormView::FillFacilityList() {
    CExplorerNode* facilities = FindNode(N::Facilities);
    if (!facilities) return;
    CExplorerCtrl* ex = m_ui->explorer;
    // The same order as for the terms: empty the list, exchange the child nodes, then fill the
    // list. The nodes are new objects afterwards, so a pointer to an old facility node must not be
    // used past this point.
    FillList(facilities, {});
    while (CExplorerNode* child = facilities->FirstChild()) ex->RemoveNode(child);
    const CFacilityNodes nodes = CServerExplorerModel::Facilities(g_CurrentRights);
    for (const CFacilityNode& f : nodes.facilities) {
        CExplorerNode* child =
            ex->AddNode(facilities, ToQ(f.facility.text), QString::number(f.facility.id), 0, 1, ServerLayout::Main);
        // Besides the id, the owner carries who added the facility; FillPlayingAreaList hands both
        // on when it reads the areas again.
        AttachListModel(child, ServerLayout::Main)->SetOwner(f.facility);
        FillList(child, f.areas);
    }
    FillList(facilities, nodes.list);
    ex->Refresh();
}

void CQbServerFormView::FillPlayingAreaList(CExplorerNode* facility) {
    if (CExplorerListModel* model = ListModel(facility))
        FillList(facility, CServerExplorerModel::PlayingAreas(model->Owner().id, model->Owner().addedBy, g_CurrentRights));
}

void CQbServerFormView::FillUserList() { FillList(FindNode(N::UserList), CServerExplorerModel::Users(g_CurrentRights)); }
void CQbServerFormView::FillControlList() { FillList(FindNode(N::Controls), CServerExplorerModel::Controls()); }
void CQbServerFormView::FillTemplateList() { FillList(FindNode(N::Templates), CServerExplorerModel::Templates()); }

// ---- launchers

// Each list is read again once its dialog closes, whatever it ended with:
// a dialog refused over a row another user changed or deleted leaves the
// list as stored, the row the user acted on still selected (by its key).

void CQbServerFormView::OpenSportDialog(int mode, CExplorerNode* term, long lSportID) {
    CExplorerListModel* model = ListModel(term);
    if (!m_launchers || !model) return;
    // The term's id comes from the node's owner, not from the selected row, so adding works with
    // no sport selected.
    const bool saved = m_launchers->SportDialog(mode, model->Owner().id, lSportID);
    FillSportList(term);
    // After a save the term becomes the current node, so the user sees the list with the change.
    // After a cancel the current node is not touched.
    if (saved) m_ui->explorer->SetCurrentNode(term);
    ShowSelection();
}

void CQbServerFormView::OpenFacilityDialog(int mode, long lFacilityID) {
    if (!m_launchers) return;
    const bool saved = m_launchers->FacilityDialog(mode, lFacilityID);
    FillFacilityList();
    // Looked up after the refill, and selected only if the dialog saved. The Facilities node
    // itself survives the refill, unlike the facility nodes under it.
    if (CExplorerNode* node = FindNode(N::Facilities); saved && node) m_ui->explorer->SetCurrentNode(node);
    ShowSelection();
}

void CQbServerFormView::OpenPlayingAreaDialog(int mode, CExplorerNode* facility, long lAreaID) {
    CExplorerListModel* model = ListModel(facility);
    if (!m_launchers || !model) return;
    const bool saved = m_launchers->PlayingAreaDialog(mode, model->Owner().id, lAreaID);
    // Refills the areas of this facility alone, so the facility's node stays valid and can be
    // selected on the next line.
    FillPlayingAreaList(facility);
    if (saved) m_ui->explorer->SetCurrentNode(facility);
    ShowSelection();
}

void CQbServerFormView::OpenUserDialog(int mode, long lUserID) {
    if (!m_launchers) return;
    CString userName;
    const bool saved = m_launchers->UserDialog(mode, lUserID, userName);
    // Your own row, whatever it is named now.
    if (saved && lUserID > 0 && lUserID == g_CurrentRights.GetDesktopUserID())
        AfxMessageBox(CServerExplorerCommands::kRestartNotice);
    FillUserList();
    ShowSelection();
}

void CQbServerFormView::OpenTemplateDialog(int mode, long lTemplateID) {
    if (!m_launchers) return;
    // Whether the dialog saved makes no difference here: the list is read again and the current
    // node stays.
    m_launchers->TemplateDialog(mode, lTemplateID);
    FillTemplateList();
    ShowSelection();
}

void CQbServerFormView::OpenControlDialog(int mode, long lControlID) {
    if (!m_launchers) return;
    m_launchers->ControlDialog(mode, lControlID);
    FillControlList();
    ShowSelection();
}

// ---- explorer events

void CQbServerFormView::DisableButtons() {
    m_ui->explorer->EnableButton(kServerEditButton, false);
    m_ui->explorer->EnableButton(kServerDeleteButton, false);
}

void CQbServerFormView::ShowSelection() {
    // A refill keeps the selected row without telling: Edit and Delete
    // follow the row selected now.
    m_ui->explorer->Refresh();
    const CExplorerItem item = m_ui->explorer->SelectedItem();
    // With no row left, as after deleting the last one, there is nothing to edit or delete.
    if (item.IsValid())
        OnEntrySelected(item);
    else
        DisableButtons();
}

CServerSelection CQbServerFormView::SelectionOf(const CExplorerItem& item) const {
    CServerSelection sel;
    // An item that names no node, as when nothing is selected, is taken to belong to the current
    // node.
    CExplorerNode* node = item.node ? item.node : m_ui->explorer->CurrentNode();
    if (node) {
        sel.node = ToC(node->Text());
        if (node->Parent()) sel.parentNode = ToC(node->Parent()->Text());
        if (const CExplorerListModel* model = ListModel(node)) {
            // The owner is the term or facility the node stands for, which the commands need
            // beside the row itself.
            sel.nodeID = model->Owner().id;
            sel.nodeAddedBy = model->Owner().addedBy;
        }
    }
    if (!item.IsValid()) {
        // No row selected: the node's details are still filled in, so a command that needs just
        // the node can work from them.
        sel.none = true;
        return sel;
    }
    sel.folderRow = item.IsFolder();
    if (sel.folderRow) {
        // A folder row is a child node shown in its parent's list. Its id comes from the child's
        // owner and its text from the node: the row of term 12 under Terms gives entry id 12,
        // while sel.node stays "Terms".
        if (const CExplorerListModel* child = ListModel(item.folder)) sel.entry = child->Owner();
        sel.entry.text = ToC(item.folder->Text());
        return sel;
    }
    // An ordinary row is looked up in the model of the node that holds it.
    if (const CExplorerListModel* model = ListModel(node)) sel.entry = model->Entry(item.entry);
    return sel;
}

void CQbServerFormView::OnNodeSelected(CExplorerNode* node) {
    DisableButtons();
    // The frameset preview opens beside the program the first time its
    // node is shown.
    if (node && node->Text() == N::FrameSetup && !m_bFramesShown) {
        // Set before the preview is written and opened, so it is tried once for this view even if
        // the opening fails.
        m_bFramesShown = true;
        // Written from the saved settings first: a new installation has no
        // preview yet.
        CFrameSetup::WritePreview(CFrameSetup::PreviewFolder(), g_WebSettings);
        OnFrameSetupPreview();
    }
}

void CQbServerFormView::OnOutlookItemClick(int, int, const QString&) { DisableButtons(); }

void CQbServerFormView::OnEntrySelected(const CExplorerItem& item) {
    DisableButtons();
    // Selection and rights together decide, so a row may allow Edit and still refuse Delete.
    const CServerButtons state = CServerExplorerCommands::EnabledButtons(SelectionOf(item), g_CurrentRights);
    m_ui->explorer->EnableButton(kServerEditButton, state.edit);
    m_ui->explorer->EnableButton(kServerDeleteButton, state.del);
}

void CQbServerFormView::OnEntryOpened(const CExplorerItem& item) {
    const CServerSelection sel = SelectionOf(item);
    // The same selection serves the decision and its execution, so both speak of the same row.
    Dispatch(CServerExplorerCommands::OnActivated(sel, g_CurrentRights), sel);
}

void CQbServerFormView::Dispatch(const CServerAction& action, const CServerSelection& sel) {
    using A = CServerAction;
    // Sports and playing areas belong to the node shown now, so their dialogs get it as term or
    // facility; the other dialogs find their fixed node by its text.
    CExplorerNode* current = m_ui->explorer->CurrentNode();
    switch (action.kind) {
    case A::None: break;
    // An answer of the commands too: no dialog opens, just the Delete button goes grey.
    case A::DisableDelete: m_ui->explorer->EnableButton(kServerDeleteButton, false); break;
    case A::AddTerm: AddTerm(); break;
    case A::RenameTerm: RenameTerm(sel); break;
    case A::SportDialog: OpenSportDialog(action.mode, current, action.id); break;
    case A::FacilityDialog: OpenFacilityDialog(action.mode, action.id); break;
    case A::PlayingAreaDialog: OpenPlayingAreaDialog(action.mode, current, action.id); break;
    case A::UserDialog: OpenUserDialog(action.mode, action.id); break;
    case A::TemplateDialog: OpenTemplateDialog(action.mode, action.id); break;
    case A::ControlDialog: OpenControlDialog(action.mode, action.id); break;
    }
}

namespace {

// The term's input: OK saves through the given call, and a refusal is shown
// with the input still open and the text as typed, but for a term another
// user renamed or deleted meanwhile (the call sets its stale flag): the
// input closes then, for the list to show the term as stored. A rename
// whose box still shows the stored name leaves the name as stored.
class CTermInputDlg : public CInputDlg {
public:
    using Save = std::function<bool(const CString&, CString&, bool&)>;
    CTermInputDlg(const char* prompt, const CString& strValue, Save save, bool bRename = false)
        : m_save(std::move(save)), m_bRename(bRename) {
        m_strPrompt = prompt;
        m_strValue = strValue;
        // The limit is the size of the column the name is stored in, so it follows the database
        // and not a number kept here.
        m_nMaxLength = VkTextColumnSize("terms", "term_name");
    }
    void accept() override {
        CString error;
        // Worked out anew on each OK, because the input stays open after a refusal and the user
        // may go back to the stored name.
        m_bKept = m_bRename && ValueAsOpened();
        // A kept name skips the save altogether, so OK on an untouched rename writes nothing and
        // cannot be refused.
        if (!m_bKept && !m_save(ToC(ValueEdit()->text()), error, m_bStale)) {
            AfxMessageBox(error.TrimRight());
            if (m_bStale) {
                // Closes as a cancel does, so exec does not report Accepted. The caller has to ask
                // Stale() to tell this from the user's own cancel.
                reject();
                return;
            }
            ValueEdit()->setFocus();
            return;
        }
        // Reached when the save went through or was not needed; a refusal has returned before
        // this.
        CInputDlg::accept();
    }
    // OK left the stored name as it was.
    bool Kept() const { return m_bKept; }
    // The save was refused over another user's rename or delete.
    bool Stale() const { return m_bStale; }

private:
    Save m_save;
    bool m_bRename;
    bool m_bKept = false;
    bool m_bStale = false;
};

}  // namespace

void CQbServerFormView::AddTerm() {
    CTermInputDlg input("Term -", CString(), [](const CString& name, CString& error, bool&) {
        // An id above 0 means the term was stored. The stale flag is left alone, as a new term has
        // no stored row another user could have changed.
        return CServerExplorerCommands::AddTerm(name, g_CurrentRights, error) > 0;
    });
    if (input.exec() != QDialog::Accepted) return;
    CExplorerNode* current = m_ui->explorer->CurrentNode();
    FillTermList();
    m_ui->explorer->SetCurrentNode(current);
    emit termsChanged();
}

void CQbServerFormView::RenameTerm(const CServerSelection& sel) {
    CTermInputDlg input("Edit Term -", sel.entry.text, [&sel](const CString& name, CString& error, bool& stale) {
        // The name the row showed is passed along with the new one, so the command can notice that
        // another user renamed the term meanwhile.
        return CServerExplorerCommands::RenameTerm(sel.entry.id, name, sel.entry.text, g_CurrentRights, error,
                                                   &stale);
    }, true);
    const bool accepted = input.exec() == QDialog::Accepted;
    // Tested before accepted, because a stale refusal also ends as not accepted and would
    // otherwise leave the outdated list in place.
    if (input.Stale()) {
        ReadTermsAgain();
        return;
    }
    if (!accepted || input.Kept()) return;
    // Found by its id, as the node still carries the old name. Changing this one node in place
    // keeps its sports list and the nodes around it, which a refill would make anew.
    if (CExplorerNode* term = m_ui->explorer->FindNode(QString::number(sel.entry.id), FindNode(N::Terms))) {
        CString name = input.m_strValue;
        // Trim works on the string itself, so the owner's text set below is the trimmed name too:
        // " Fall " becomes "Fall" in both.
        term->SetText(ToQ(name.Trim()));
        if (CExplorerListModel* model = ListModel(term)) {
            // Copied, changed and set back, so the id and who added the term stay with the node.
            CListEntry owner = model->Owner();
            owner.text = name;
            model->SetOwner(owner);
        }
    }
    m_ui->explorer->Refresh();
    emit termsChanged();
}

void CQbServerFormView::OnExplorerButton(int id) {
    const CExplorerItem item = m_ui->explorer->SelectedItem();
    if (id == kServerDeleteButton) {
        RunDelete(item);
        return;
    }
    // Print ends here without doing anything.
    if (id != kServerEditButton) return;
    const CServerSelection sel = SelectionOf(item);
    Dispatch(CServerExplorerCommands::OnEdit(sel, g_CurrentRights), sel);
}

void CQbServerFormView::ReadTermsAgain() {
    FillTermList();
    ShowSelection();
    // Sent after the refill, so a receiver that looks at the explorer finds the new terms.
    emit termsChanged();
}

void CQbServerFormView::ReadListAgain(int kind, CExplorerNode* node) {
    using D = CServerDeletePlan;
    switch (kind) {
    // Returns at once, since ReadTermsAgain already ends with ShowSelection.
    case D::Term: ReadTermsAgain(); return;
    case D::Facility: FillFacilityList(); break;
    // Sports and playing areas are read for the given node; the other kinds find their list by
    // themselves and ignore it.
    case D::Sport: FillSportList(node); break;
    case D::PlayingArea: FillPlayingAreaList(node); break;
    case D::User: FillUserList(); break;
    case D::Template: FillTemplateList(); break;
    case D::Control: FillControlList(); break;
    default: break;
    }
    ShowSelection();
}

void CQbServerFormView::RunDelete(const CExplorerItem& item) {
    // A term's or a facility's row is a node of its own, which a refill of
    // the list makes anew: only the node whose list holds it lasts.
    CExplorerNode* node = item.node;
    // Captured by reference below, so the callback reads the kind at the moment it is called and
    // not when the lambda is made.
    CServerDeletePlan plan;
    const CServerExplorerCommands::Outcome outcome = CServerExplorerCommands::Delete(
        SelectionOf(item), g_CurrentRights, g_CurrentRights.GetDesktopUserID(), &plan,
        [&] { ReadListAgain(plan.kind, node); });
    // A refill from here follows a completed deletion; for other outcomes it is left to the
    // callback handed to Delete.
    if (outcome == CServerExplorerCommands::Outcome::Deleted) ReadListAgain(plan.kind, node);
}

void CQbServerFormView::OnEntryRightClick(const CExplorerItem& item, const QPoint& globalPos) {
    const CServerSelection sel = SelectionOf(item);
    if (!CServerExplorerCommands::HasTemplateMenu(sel, g_CurrentRights)) return;
    switch (ChooseTemplateCommand(globalPos, CServerExplorerCommands::CanRunTemplate(sel.entry))) {
    // Mode 1 opens the stored template with its id; adding uses mode 0 and the id -1, as there is
    // no row yet.
    case EditTemplate: OpenTemplateDialog(1, sel.entry.id); break;
    case DeleteTemplateCommand: RunDelete(item); break;
    case AddTemplate: OpenTemplateDialog(0, -1); break;
    case RunTemplate: {
        m_ui->explorer->Refresh();
        const CString path = ChooseImportFile();
        // An empty path means the file choice was cancelled, and no import starts.
        if (!path.IsEmpty()) StartImport(sel.entry, path);
        m_ui->explorer->Refresh();
        break;
    }
    case NoCommand: break;
    }
}

void CQbServerFormView::StartImport(const CListEntry& templateRow, const CString& strPath) {
    using C = CServerExplorerCommands;
    if (MessageBox(nullptr, C::ImportQuestion(strPath, templateRow.text), GetNoticeAppTitle(),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Asked after the user's answer, directly before the start, so it judges the rights and the
    // template row when the import is really wanted.
    const CString refusal = C::ImportRefusal(templateRow, g_CurrentRights);
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal, MB_OK);
        return;
    }
    // The import runs beside the window, which hears of its end: a failure
    // shows the program's own account, and the list shows the template's
    // new Last Run. Each argument is one argument of the program: no shell.
    const CString program = C::ImportProgram();
    QStringList arguments;
    for (const CString& argument : C::ImportArguments(templateRow.text, strPath)) arguments << ToQ(argument);
    // Being a child of the view is what lets the destructor find a running import and wait for it.
    auto* process = new QProcess(this);
    process->setProgram(ToQ(program));
    process->setArguments(arguments);
    // A program that tries to read input gets end of file at once instead of waiting for a console
    // nobody sees.
    process->setStandardInputFile(QProcess::nullDevice());
    // Errors and normal output arrive in one stream, so the single readAll at the end gets both.
    process->setProcessChannelMode(QProcess::MergedChannels);
    connect(process, &QProcess::errorOccurred, this, [process, program](QProcess::ProcessError error) {
        // The other errors are left to the finished signal, which Qt also sends after a crash. A
        // program that failed to start never sends it, so that case has to be reported and cleaned
        // up here.
        if (error != QProcess::FailedToStart) return;
        // Qt's error does not say why the start failed: a file that exists is reported as access
        // denied, a missing one as not found.
        const int code = QFileInfo::exists(ToQ(program)) ? SE_ERR_ACCESSDENIED : SE_ERR_FNF;
        process->deleteLater();
        AfxMessageBox(ShellExecuteFailureMessage(code, program), MB_OK);
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        const CString output = ToC(QString::fromUtf8(process->readAll()));
        // Deleted later and not at once, because the process is still in the middle of sending
        // this signal.
        process->deleteLater();
        // Refilled before the failure is shown, so the list is already current while the message
        // box waits.
        FillTemplateList();
        const CString failure = C::ImportFailure(exitCode, status == QProcess::CrashExit, output);
        if (!failure.IsEmpty()) AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
    });
    process->start();
}

CQbServerFormView::TemplateCommand CQbServerFormView::ChooseTemplateCommand(const QPoint& globalPos, bool bRunEnabled) {
    QMenu menu(this);
    QAction* run = menu.addAction("Run Template");
    run->setEnabled(bRunEnabled);
    menu.addSeparator();
    QAction* edit = menu.addAction("Edit Template");
    QAction* del = menu.addAction("Delete Template");
    menu.addSeparator();
    QAction* add = menu.addAction("Add Template");
    // The menu gives null when it is dismissed, which matches none of the actions and ends as
    // NoCommand.
    QAction* chosen = menu.exec(globalPos);
    if (chosen == run) return RunTemplate;
    if (chosen == edit) return EditTemplate;
    if (chosen == del) return DeleteTemplateCommand;
    if (chosen == add) return AddTemplate;
    return NoCommand;
}

CString CQbServerFormView::ChooseImportFile() {
    // A cancelled dialog gives an empty path. The ReadOnly option keeps the user from renaming,
    // deleting or creating files in Qt's own dialog.
    return ToC(QFileDialog::getOpenFileName(this, QString(), QString(), "Text Files (*.txt);;All Files (*)", nullptr,
                                            QFileDialog::ReadOnly));
}
