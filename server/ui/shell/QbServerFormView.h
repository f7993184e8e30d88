// The administration program's only view: the outlook bar and the explorer
// with the tree the logged-in user's rights build, the lists of users,
// terms and their sports, facilities and their playing areas, controls and
// templates, and the panes of the other nodes. It answers the controls'
// events; what a command does to the data is QbServerCore's
// (CServerExplorerCommands), the dialogs and panes are the launchers'.
#pragma once

#include <QtCore/QPoint>
#include <QtWidgets/QWidget>

#include <map>
#include <memory>

#include "platform/CString.h"
#include "server/core/shell/ServerExplorerCommands.h"

namespace Ui {
class CQbServerFormView;
}
class CExplorerCtrl;
class CExplorerListModel;
class CExplorerNode;
class COutlookBarCtrl;
class CServerLaunchers;
struct CExplorerItem;

// Explorer toolbar buttons.
inline constexpr int kServerEditButton = 523;
inline constexpr int kServerDeleteButton = 510;
inline constexpr int kServerPrintButton = 522;

class CQbServerFormView : public QWidget {
    Q_OBJECT
public:
    // The commands of the template list's menu.
    enum TemplateCommand { NoCommand = 0, RunTemplate = 1, EditTemplate = 3, DeleteTemplateCommand = 4, AddTemplate = 6 };

    explicit CQbServerFormView(QWidget* parent = nullptr);
    ~CQbServerFormView() override;

    // The dialogs and panes (not owned; nullptr opens none and makes none).
    void SetLaunchers(CServerLaunchers* launchers) { m_launchers = launchers; }
    // Whether the frameset preview opens in the system browser (tests turn
    // it off).
    void SetOpenFramesInBrowser(bool open) { m_bOpenFramesInBrowser = open; }

    // Builds the tree, the lists, the panes and the outlook bar for the
    // logged-in user.
    void OnInitialUpdate();

    CExplorerCtrl* Explorer() const;
    COutlookBarCtrl* OutlookBar() const;
    // The fixed node with this text, nullptr when the rights did not build it.
    CExplorerNode* FindNode(const QString& text) const;
    // The pane of a node (nullptr when none was made).
    QWidget* Pane(const QString& node) const;
    CExplorerListModel* ListModel(CExplorerNode* node) const;

    // ---- fillers
    void FillTermList();
    void FillSportList(CExplorerNode* term);
    void FillFacilityList();
    void FillPlayingAreaList(CExplorerNode* facility);
    void FillUserList();
    void FillControlList();
    void FillTemplateList();

    // ---- launchers with their refills
    void OpenSportDialog(int mode, CExplorerNode* term, long lSportID);
    void OpenFacilityDialog(int mode, long lFacilityID);
    void OpenPlayingAreaDialog(int mode, CExplorerNode* facility, long lAreaID);
    void OpenUserDialog(int mode, long lUserID);
    void OpenTemplateDialog(int mode, long lTemplateID);
    void OpenControlDialog(int mode, long lControlID);

public slots:
    void RefreshExplorer();
    // The panes wrote their preview: the page is read again.
    void OnColorSchemePreview();
    void OnFrameSetupPreview();

    void OnNodeSelected(CExplorerNode* node);
    void OnEntrySelected(const CExplorerItem& item);
    void OnEntryOpened(const CExplorerItem& item);
    void OnEntryRightClick(const CExplorerItem& item, const QPoint& globalPos);
    void OnExplorerButton(int id);
    void OnOutlookItemClick(int group, int item, const QString& caption);

signals:
    // A term was added, renamed or deleted.
    void termsChanged();

protected:
    // The template list's menu at the cursor; the chosen command.
    virtual TemplateCommand ChooseTemplateCommand(const QPoint& globalPos, bool bRunEnabled);
    // The member file to import ("" when cancelled).
    virtual CString ChooseImportFile();

private:
    CServerSelection SelectionOf(const CExplorerItem& item) const;
    void Dispatch(const CServerAction& action, const CServerSelection& sel);
    void AddTerm();
    void RenameTerm(const CServerSelection& sel);
    void RunDelete(const CExplorerItem& item);
    // The list of a delete's kind (CServerDeletePlan::Kind) read again, the
    // list of node for a sport or a playing area.
    void ReadListAgain(int kind, CExplorerNode* node);
    void ReadTermsAgain();
    // "Run Template" with the chosen file: asks, then starts the import and
    // watches it without waiting.
    void StartImport(const CListEntry& templateRow, const CString& strPath);
    void DisableButtons();
    // Edit and Delete as the row selected now allows.
    void ShowSelection();
    CExplorerListModel* AttachListModel(CExplorerNode* node, const CString& strLayout);
    void FillList(CExplorerNode* node, const CExplorerList& list);
    void MakePane(CExplorerNode* node);
    QString PreviewAddress(const CString& file) const;

    std::unique_ptr<Ui::CQbServerFormView> m_ui;
    CServerLaunchers* m_launchers = nullptr;
    CExplorerNode* m_root = nullptr;
    // The panes, made once, owned by the view (through Qt's parent).
    std::map<QString, QWidget*> m_panes;
    bool m_bOpenFramesInBrowser = true;
    bool m_bFramesShown = false;
};
