// The explorer: a tree of nodes beside the content of the current node.
//
// A node has a text, a key, two image numbers, a list layout (a named set of
// columns) and a list of entries. The entries are the rows of a Qt model:
// the node's own text model, or one the window hands to the node, whose
// display texts (and column 0's decoration) the list shows. Its content pane
// shows, from top to bottom, the pane window handed to it (if any), then its
// page (when it has a preview or page address) or else its list (when it has a
// layout). The list shows the node's child nodes as folder rows first, then its
// entries.
//
// The explorer has a caption and a toolbar of command buttons. It does
// nothing by itself when a button is pressed or an entry opened: it reports
// the event and the window that holds it decides. A folder row that is
// opened (double-click or Enter) makes its node current.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QLabel;
class QSplitter;
class QStackedWidget;
class QTextBrowser;
class QToolBar;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;
class QAbstractItemModel;
class QVBoxLayout;
class CExplorerCtrl;
class CExplorerRows;

// The role under which a node's list model gives a row's key: a value that
// names the row's entry wherever a refill puts it. A refill of the list
// keeps the entry of the selected row's key selected.
inline constexpr int kExplorerKeyRole = Qt::UserRole + 2;

// One column of a list layout. A hidden column is kept with its text but
// not shown.
struct CExplorerColumn {
    QString caption;
    int width = 100;
    bool hidden = false;
};

class CExplorerNode {
public:
    ~CExplorerNode();
    const QString& Text() const { return m_text; }
    void SetText(const QString& text);
    const QString& Key() const { return m_key; }
    void SetKey(const QString& key) { m_key = key; }
    int Image() const { return m_image; }
    int SelectedImage() const { return m_selectedImage; }
    const QString& LayoutName() const { return m_layout; }
    void SetLayoutName(const QString& layout);

    // Tree navigation.
    CExplorerNode* Parent() const { return m_parent; }
    CExplorerNode* FirstChild() const;
    CExplorerNode* NextSibling() const;
    int ChildCount() const { return int(m_children.size()); }
    CExplorerNode* Child(int i) const;

    // The list. Position -1 appends, any other position inserts the entry
    // before the entry of that index (0 puts it first); returns the index
    // the entry got. These edit the node's own text model; a model handed
    // over with SetListModel takes them only as far as it accepts rows and
    // data.
    int AddEntry(const QString& text, int position = -1, int image = 0, int selectedImage = 0);
    // Text of column `column` (1 and up) of an entry; the list grows columns
    // as needed.
    void SetSubItem(int entry, int column, const QString& text);
    void RemoveEntry(int entry);
    void ClearEntries();
    int EntryCount() const;
    // Text of column `column` of an entry (0 is the entry's text); "" when
    // the entry or column does not exist.
    QString EntryText(int entry, int column = 0) const;
    // The first entry with this text, or -1.
    int FindEntry(const QString& text) const;
    // The model of the list's entries. The node takes ownership of a model
    // handed over (and deletes the one it had); the list follows the
    // model's changes.
    void SetListModel(QAbstractItemModel* model);
    QAbstractItemModel* ListModel() const { return m_model.get(); }

    // Rows of the list: the child nodes (folder rows), then the entries.
    int RowCount() const { return ChildCount() + EntryCount(); }

    // Content. The pane window is shown above the page or list; the explorer
    // takes it as a child but does not own it (the window that created it
    // does).
    void SetPane(QWidget* pane);
    QWidget* Pane() const { return m_pane; }
    // How the content is arranged (a value kept for the caller; the pane is
    // always above the page or list).
    void SetContentArrangement(int value) { m_arrangement = value; }
    int ContentArrangement() const { return m_arrangement; }
    // The preview page (a file:// address); ReloadPreview reads it anew.
    void SetPreviewAddress(const QString& address);
    const QString& PreviewAddress() const { return m_previewAddress; }
    void ReloadPreview();
    // How many times the page was loaded or reloaded.
    int LoadCount() const { return m_loads; }
    // A node that shows only a page (the site's start page).
    void SetPageAddress(const QString& address, int pageView = 0);
    const QString& PageAddress() const { return m_pageAddress; }
    int PageView() const { return m_pageView; }
    // A Boolean display option of the node (kept for the caller).
    void SetOption(bool on) { m_option = on; }
    bool Option() const { return m_option; }

    CExplorerCtrl* Explorer() const { return m_explorer; }

private:
    friend class CExplorerCtrl;
    CExplorerNode(CExplorerCtrl* explorer, CExplorerNode* parent);
    void WatchModel();
    // The list changed, or (content) what the node shows.
    void Changed(bool content = false);

    CExplorerCtrl* m_explorer;
    CExplorerNode* m_parent;
    std::vector<std::unique_ptr<CExplorerNode>> m_children;
    QTreeWidgetItem* m_item = nullptr;
    QString m_text, m_key, m_layout;
    int m_image = 0, m_selectedImage = 1;
    std::unique_ptr<QAbstractItemModel> m_model;
    QPointer<QWidget> m_pane;
    int m_arrangement = 0;
    QString m_previewAddress, m_pageAddress;
    int m_pageView = 0;
    bool m_option = false;
    int m_loads = 0;
    QPointer<QWidget> m_paneOwner;  // the pane's parent before it was handed over
};

// What an entry event is about: a row of the current node's list.
struct CExplorerItem {
    CExplorerNode* node = nullptr;    // the node whose list holds the row
    int row = -1;                     // row of the list (folder rows first)
    CExplorerNode* folder = nullptr;  // the child node of a folder row
    int entry = -1;                   // index of the entry (-1 for a folder row)

    bool IsValid() const { return node && row >= 0; }
    bool IsFolder() const { return folder != nullptr; }
    // Entry text (column 0) or sub-item text; a folder row has no entry text.
    QString Text() const;
    QString SubItem(int column) const;
    long SubItemAsLong(int column) const;
};

class CExplorerCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CExplorerCtrl(QWidget* parent = nullptr);
    ~CExplorerCtrl() override;

    void SetCaption(const QString& caption);
    QString Caption() const;
    // Widths of the tree and of the content, in pixels. The tree is made
    // wider when its longest node needs more room, until the user moves the
    // splitter between tree and content.
    void SetLayoutValues(int treeWidth, int contentWidth);
    // The width of the tree pane now.
    int TreeWidth() const;
    QSplitter* Splitter() const { return m_splitter; }

    // Toolbar of command buttons.
    void ResetToolbar();
    void AddButton(int id, const QString& caption, int image = 0);
    void EnableButton(int id, bool enable);
    bool IsButtonEnabled(int id) const;
    bool HasButton(int id) const;

    // List layouts, by name. Adding a layout of a name that exists replaces
    // its columns.
    void AddListLayout(const QString& name, const std::vector<CExplorerColumn>& columns);
    bool HasListLayout(const QString& name) const;
    std::vector<CExplorerColumn> ListLayout(const QString& name) const;

    // Nodes. parent nullptr adds a root node.
    CExplorerNode* AddNode(CExplorerNode* parent, const QString& text, const QString& key,
                           int image = 0, int selectedImage = 1, const QString& layout = QString());
    // Removes a node with its children (the current node moves to its parent).
    void RemoveNode(CExplorerNode* node);
    void ClearNodes();
    CExplorerNode* Root() const;
    // The node with this key at or below `below` (the first root when null),
    // depth first; nullptr when none.
    CExplorerNode* FindNode(const QString& key, CExplorerNode* below = nullptr) const;
    // The same by the node's text.
    CExplorerNode* FindNodeByText(const QString& text, CExplorerNode* below = nullptr) const;

    CExplorerNode* CurrentNode() const { return m_current; }
    // Makes a node current (reports nodeSelected when it changes).
    void SetCurrentNode(CExplorerNode* node);
    // Redraws the tree and the current list.
    void Refresh();

    // The selected row of the current node's list (-1 when none), and the
    // row as an event item.
    int SelectedRow() const;
    CExplorerItem SelectedItem() const;
    CExplorerItem ItemAt(int row) const;

    // What a user does, for tests and keyboard use: the same events as the
    // mouse gives. Opening a folder row makes its node current (nodeSelected)
    // and reports no entryOpened.
    void SelectRow(int row);
    void OpenRow(int row);
    void RightClickRow(int row);
    void PressButton(int id);

    // The inner widgets (tests drive them with QTest).
    QTreeWidget* TreeWidget() const { return m_tree; }
    // The list of the current node, a view over its rows (folder rows, then
    // the rows of the node's model).
    QTreeView* ListView() const;
    QTextBrowser* PageWidget() const { return m_page; }
    QToolBar* ToolBar() const { return m_toolBar; }

signals:
    void nodeSelected(CExplorerNode* node);
    void entrySelected(const CExplorerItem& item);
    void entryOpened(const CExplorerItem& item);
    void entryRightClicked(const CExplorerItem& item, const QPoint& globalPos);
    void buttonPressed(int id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The most of the explorer's width the tree takes by itself, in percent.
    static constexpr int kTreeShare = 40;
    friend class CExplorerNode;
    void NodeChanged(CExplorerNode* node, bool content);
    void NodeTextChanged(CExplorerNode* node);
    void ShowContent();
    // A link clicked in the page view: a page file (the site's pages link
    // one another by name, relative to the page shown) opens in the view,
    // an address of the web or of mail with the desktop's opener.
    void OpenPageLink(const QUrl& link);
    void FillList() const;
    // The key of a row of the list, and the one row with a key (-1: none,
    // or several).
    QVariant RowKey(int row) const;
    int RowOfKey(const QVariant& key) const;
    // Makes a row of the list current and selected (reports entrySelected
    // when that changes the selection).
    void MakeCurrentRow(int row) const;
    void ScheduleListFill();
    void OnTreeCurrentChanged(QTreeWidgetItem* current);
    CExplorerNode* NodeOfItem(QTreeWidgetItem* item) const;
    CExplorerNode* FindIn(CExplorerNode* node, const QString& value, bool byText) const;
    void DetachPanes(CExplorerNode* node);
    // The width the tree needs to show every node's text whole.
    int TreeContentWidth() const;
    // Widens the tree to its content, up to kTreeShare of the explorer's
    // width (longer names are elided, whole in their tooltip).
    void FitTree();
    void ScheduleTreeFit();

    std::vector<std::unique_ptr<CExplorerNode>> m_roots;
    CExplorerNode* m_current = nullptr;
    std::vector<std::pair<QString, std::vector<CExplorerColumn>>> m_layouts;
    std::vector<std::pair<int, QAction*>> m_buttons;

    QLabel* m_caption;
    QToolBar* m_toolBar;
    QSplitter* m_splitter;
    QTreeWidget* m_tree;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    QTreeView* m_list;
    CExplorerRows* m_rows;
    QTextBrowser* m_page;
    QWidget* m_shownPane = nullptr;
    mutable bool m_listDirty = false;
    // The node whose rows the list last showed: a refill of the same node
    // keeps the selected row, another node's list starts with none.
    mutable const CExplorerNode* m_listNode = nullptr;
    // The key of the selected row as it was selected (invalid when none or
    // the row has no key): a refill finds the entry by it.
    mutable QVariant m_selectedKey;
    bool m_contentDirty = false;
    bool m_fillScheduled = false;
    bool m_settingCurrent = false;
    int m_treeWidth = 0;             // the tree's width from SetLayoutValues
    bool m_treeWidthChosen = false;  // the user moved the splitter
    bool m_fitScheduled = false;
};

Q_DECLARE_METATYPE(CExplorerItem)
