/*
 * Shows a tree of nodes beside a content area that presents the current node as a widget pane, a
 * page, or a list of its child nodes and entries. The explorer owns the root nodes, and nodes own
 * their children and entry model, while tree items and the row model hold plain pointers to nodes
 * and must let go before a node dies. A change of current node runs from the tree through
 * OnTreeCurrentChanged to ShowContent and FillList. Changes inside a node come back through
 * NodeChanged, which sets dirty flags and queues one refill on the event loop. Methods that work
 * with row numbers call FillList first, so they don't act on rows that are out of date.
 */
#include "uikit/ExplorerCtrl.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTextBrowser>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <functional>

#include "uikit/KitImages.h"

namespace {

// AddNode stores the address of a tree item's node under this role, as a quintptr, and NodeOfItem
// reads it back the same way.
constexpr int kNodeRole = Qt::UserRole + 1;

// The local file of a page address: a file:// address or a plain path.
QString LocalFileOf(const QString& address) {
    if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return QUrl(address).toLocalFile();
    return address;
}

// Enter in the list opens the current row, as a double-click does.
class EnterFilter : public QObject {
public:
    // The explorer is the QObject parent too, so the filter is deleted with the object m_explorer
    // points to.
    EnterFilter(CExplorerCtrl* explorer) : QObject(explorer), m_explorer(explorer) {}
    // Returning true swallows Enter even when no row is selected, so the view does not act on it
    // as well. Other keys and events pass through untouched.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                int row = m_explorer->SelectedRow();
                if (row >= 0) m_explorer->OpenRow(row);
                return true;
            }
        }
        return false;
    }

private:
    CExplorerCtrl* m_explorer;
};

}  // namespace

// The rows the list shows for a node: its child nodes as folder rows, then
// the rows of its model, under the columns of its layout. It reads the node
// as the view asks; the explorer resets it whenever the node or its list
// changes.
class CExplorerRows : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The reset makes the view drop its selection and current row, which is why FillList notes the
    // current row before calling this. A null node gives a table without rows. The node is not
    // owned, so Show must be called again before that node is destroyed.
    void Show(const CExplorerNode* node, std::vector<CExplorerColumn> columns) {
        beginResetModel();
        m_node = node;
        m_columns = std::move(columns);
        endResetModel();
    }

    // A valid parent means a cell of the table, and cells have no rows below them.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() || !m_node ? 0 : m_node->RowCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    // Rows below ChildCount are folders and the rest are entries of the node's model, shifted by
    // that count. With 2 child nodes, row 1 is the second child and row 5 is entry 3.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!m_node || !index.isValid()) return {};
        const int folders = m_node->ChildCount();
        if (index.row() < folders) {
            const CExplorerNode* child = m_node->Child(index.row());
            if (!child || index.column() != 0) return {};
            // A folder row is named by its node's key (an entry's key has
            // no leading "/").
            if (role == kExplorerKeyRole) return child->Key().isEmpty() ? QVariant() : QVariant("/" + child->Key());
            if (role == Qt::DisplayRole) return child->Text();
            if (role == Qt::DecorationRole) return uikit::KitImage(child->Image());
            return {};
        }
        // Pictures are passed on for the first column alone. Roles other than text, key and
        // picture are dropped here, so fonts, colours or check marks set in an entry model don't
        // reach the list.
        if (role != Qt::DisplayRole && role != kExplorerKeyRole && (role != Qt::DecorationRole || index.column() != 0))
            return {};
        // The columns come from the layout, not from the entry model, so a layout may ask for more
        // than the model has. A standard item model answers with an invalid index then, whose data
        // is empty, and the cell stays blank.
        const QAbstractItemModel* entries = m_node->ListModel();
        return entries->index(index.row() - folders, index.column()).data(role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
            return {};
        return m_columns[size_t(section)].caption;
    }

private:
    const CExplorerNode* m_node = nullptr;
    std::vector<CExplorerColumn> m_columns;
};

// ---------------------------------------------------------------- node

CExplorerNode::CExplorerNode(CExplorerCtrl* explorer, CExplorerNode* parent)
    : m_explorer(explorer), m_parent(parent), m_model(std::make_unique<QStandardItemModel>(0, 1)) {
    WatchModel();
}

CExplorerNode::~CExplorerNode() = default;

// The model is both sender and context of these connections, so they vanish with it when
// SetListModel replaces it. This must run once for every model the node takes, or its changes
// would not reach the list.
void CExplorerNode::WatchModel() {
    QAbstractItemModel* m = m_model.get();
    auto changed = [this] { Changed(); };
    QObject::connect(m, &QAbstractItemModel::modelReset, m, changed);
    QObject::connect(m, &QAbstractItemModel::rowsInserted, m, changed);
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, m, changed);
    QObject::connect(m, &QAbstractItemModel::rowsMoved, m, changed);
    QObject::connect(m, &QAbstractItemModel::columnsInserted, m, changed);
    QObject::connect(m, &QAbstractItemModel::dataChanged, m, changed);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, m, changed);
}

// The node owns the model from here on, so nothing else may delete it. The former model is
// destroyed at once, along with its entries. Passing the model already in use is ignored, because
// resetting the pointer to itself would delete it.
void CExplorerNode::SetListModel(QAbstractItemModel* model) {
    if (!model || model == m_model.get()) return;
    m_model.reset(model);
    WatchModel();
    Changed();
}

// The text also appears outside the node's own list, in the tree and as a folder row of the
// parent, so this goes through NodeTextChanged rather than Changed.
void CExplorerNode::SetText(const QString& text) {
    m_text = text;
    m_explorer->NodeTextChanged(this);
}

// Whether the layout name is empty decides if the list is visible at all, so the whole content is
// marked for refresh and not just the rows.
void CExplorerNode::SetLayoutName(const QString& layout) {
    m_layout = layout;
    Changed(true);
}

CExplorerNode* CExplorerNode::FirstChild() const {
    return m_children.empty() ? nullptr : m_children.front().get();
}

// Root nodes have no parent and count as siblings of one another. The loop ends before the last
// element, which has no successor, and writing the test as i + 1 keeps it correct for an empty
// vector, where size() - 1 would wrap around.
CExplorerNode* CExplorerNode::NextSibling() const {
    const auto& siblings = m_parent ? m_parent->m_children : m_explorer->m_roots;
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == this) return siblings[i + 1].get();
    return nullptr;
}

CExplorerNode* CExplorerNode::Child(int i) const {
    return i >= 0 && i < ChildCount() ? m_children[size_t(i)].get() : nullptr;
}

// A position that is negative or past the end appends: with 3 entries, position 7 becomes index 3.
// Returns the index used, or -1 when the model refuses the row, as one that does not support
// insertion does. The insertion and both setData calls may each report a change, but the explorer
// merges them into one refill.
int CExplorerNode::AddEntry(const QString& text, int position, int image, int /*selectedImage*/) {
    QAbstractItemModel* m = m_model.get();
    const int index = (position < 0 || position > EntryCount()) ? EntryCount() : position;
    if (!m->insertRow(index)) return -1;
    m->setData(m->index(index, 0), text);
    m->setData(m->index(index, 0), uikit::KitListImage(image), Qt::DecorationRole);
    return index;
}

// Column 0 is the entry's own text, set by AddEntry, so columns start at 1 here.
void CExplorerNode::SetSubItem(int entry, int column, const QString& text) {
    QAbstractItemModel* m = m_model.get();
    if (entry < 0 || entry >= EntryCount() || column < 1) return;
    // Widens the model just enough: with 1 column present and column 3 asked for, 3 columns are
    // inserted at index 1, which makes 4.
    if (m->columnCount() <= column) m->insertColumns(m->columnCount(), column + 1 - m->columnCount());
    m->setData(m->index(entry, column), text);
}

void CExplorerNode::RemoveEntry(int entry) {
    if (entry < 0 || entry >= EntryCount()) return;
    m_model->removeRow(entry);
}

void CExplorerNode::ClearEntries() {
    if (EntryCount() > 0) m_model->removeRows(0, EntryCount());
}

int CExplorerNode::EntryCount() const { return m_model->rowCount(); }

// An entry or column out of range gives an empty string, so callers may ask for a column that no
// entry has filled yet.
QString CExplorerNode::EntryText(int entry, int column) const {
    if (entry < 0 || entry >= EntryCount() || column < 0 || column >= m_model->columnCount()) return QString();
    return m_model->index(entry, column).data().toString();
}

// Compares the first column exactly, case included, and returns the first match when texts repeat,
// or -1 when there is none.
int CExplorerNode::FindEntry(const QString& text) const {
    for (int i = 0; i < EntryCount(); ++i)
        if (EntryText(i) == text) return i;
    return -1;
}

// Lends a widget to the node. It stays hidden inside the content area until ShowContent finds this
// node current.
void CExplorerNode::SetPane(QWidget* pane) {
    if (m_pane == pane) return;
    // The pane being replaced goes back to the widget that was its parent before the node took it.
    if (m_pane && m_paneOwner) {
        m_pane->hide();
        m_pane->setParent(m_paneOwner);
    }
    m_pane = pane;
    // The owner has to be read before setParent below; afterwards parentWidget() would return the
    // content area and the pane could not be given back.
    m_paneOwner = pane ? pane->parentWidget() : nullptr;
    if (pane) {
        pane->hide();
        pane->setParent(m_explorer->m_content);
    }
    Changed(true);
}

// ShowContent uses this address while the node has no page address; a page address takes
// precedence.
void CExplorerNode::SetPreviewAddress(const QString& address) {
    m_previewAddress = address;
    Changed(true);
}

// Runs at once instead of being queued. Nothing is needed for a node that is not current, since
// ShowContent loads its page when it becomes current.
void CExplorerNode::ReloadPreview() {
    if (m_explorer->m_current == this) m_explorer->ShowContent();
}

void CExplorerNode::SetPageAddress(const QString& address, int pageView) {
    m_pageAddress = address;
    m_pageView = pageView;
    Changed(true);
}

void CExplorerNode::Changed(bool content) { m_explorer->NodeChanged(this, content); }

// Folder rows and an item without a node give an empty string; the name of a folder has to be
// taken from its node.
QString CExplorerItem::Text() const {
    if (!node || IsFolder()) return QString();
    return node->EntryText(entry, 0);
}

QString CExplorerItem::SubItem(int column) const {
    if (!node || IsFolder()) return QString();
    return node->EntryText(entry, column);
}

long CExplorerItem::SubItemAsLong(int column) const {
    // Leading digits, as atol reads them: "12 x" gives 12, "" gives 0.
    QString text = SubItem(column).trimmed();
    // For "-7 kg", end moves past the sign and one digit, and left(2) gives "-7". A text without
    // leading digits leaves an empty string or a lone sign, which toLong turns into 0, as it does
    // a number too large for long.
    int end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    while (end < text.size() && text[end].isDigit()) ++end;
    return text.left(end).toLong();
}

// ---------------------------------------------------------------- explorer

CExplorerCtrl::CExplorerCtrl(QWidget* parent) : QWidget(parent) {
    // The explorer's signals carry this type, and Qt has to know a type before it can deliver it
    // through a queued connection.
    qRegisterMetaType<CExplorerItem>();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_caption = new QLabel(this);
    m_caption->setObjectName("explorerCaption");
    m_caption->setMargin(4);
    m_caption->setStyleSheet("QLabel#explorerCaption { background: #3a5f8f; color: white; font-weight: bold; }");
    m_caption->hide();
    layout->addWidget(m_caption);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    layout->addWidget(m_toolBar);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter, 1);

    m_tree = new QTreeWidget(m_splitter);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    // A name wider than the tree ends in an ellipsis.
    m_tree->setTextElideMode(Qt::ElideRight);
    // The one column is kept as wide as the tree. Together with the missing horizontal scroll bar
    // this makes long names end in an ellipsis rather than run out of view.
    m_tree->header()->setStretchLastSection(true);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_splitter->addWidget(m_tree);

    m_content = new QWidget(m_splitter);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_list = new QTreeView(m_content);
    m_rows = new CExplorerRows(this);
    // setModel creates the selection model that is connected further down and that FillList
    // blocks. Setting another model later would replace it and lose that connection.
    m_list->setModel(m_rows);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this policy the view does not emit customContextMenuRequested, and entryRightClicked
    // would not follow from the mouse.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->installEventFilter(new EnterFilter(this));
    m_page = new QTextBrowser(m_content);
    // The browser must not follow links itself: OpenPageLink decides which are shown here and
    // which go to the desktop.
    m_page->setOpenLinks(false);
    connect(m_page, &QTextBrowser::anchorClicked, this, &CExplorerCtrl::OpenPageLink);
    m_contentLayout->addWidget(m_list, 1);
    m_contentLayout->addWidget(m_page, 1);
    m_page->hide();
    m_splitter->addWidget(m_content);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);
    // The user widens or narrows the tree with the splitter's handle; from
    // then on the tree keeps the width chosen.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_treeWidthChosen = true; });

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnTreeCurrentChanged(current); });
    // Remembers the key of the selected row so that a refill can find the entry again. FillList
    // blocks this signal, so restoring a selection is not announced as a new choice by the user.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        int row = SelectedRow();
        m_selectedKey = RowKey(row);
        if (row >= 0) emit entrySelected(ItemAt(row));
    });
    connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { OpenRow(index.row()); });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = m_list->indexAt(pos);
        if (!index.isValid()) return;
        // The row is selected before the signal, so a handler that asks for SelectedItem gets the
        // row under the mouse.
        MakeCurrentRow(index.row());
        emit entryRightClicked(ItemAt(index.row()), m_list->viewport()->mapToGlobal(pos));
    });
}

CExplorerCtrl::~CExplorerCtrl() {
    // The inner widgets go after the nodes: they must not report to them.
    m_tree->blockSignals(true);
    m_list->blockSignals(true);
    m_list->selectionModel()->blockSignals(true);
    // Members, the nodes among them, are destroyed after this body, but child widgets go later
    // still, in the QWidget destructor. The row model outlives the nodes for that time and must
    // not point to one.
    m_rows->Show(nullptr, {});
    // The panes belong to the windows that made them: give them back.
    for (auto& root : m_roots) DetachPanes(root.get());
}

// Returns the panes of the node and of its whole branch to their former parents. It has to run
// before nodes are destroyed; otherwise the panes would stay children of the content area and be
// deleted with it.
void CExplorerCtrl::DetachPanes(CExplorerNode* node) {
    if (node->m_pane) {
        node->m_pane->hide();
        node->m_pane->setParent(node->m_paneOwner);
        node->m_pane = nullptr;
    }
    for (auto& child : node->m_children) DetachPanes(child.get());
}

void CExplorerCtrl::SetCaption(const QString& caption) {
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
}

QString CExplorerCtrl::Caption() const { return m_caption->text(); }

// treeWidth becomes the lower bound for FitTree. Clearing m_treeWidthChosen drops a width the user
// set by dragging, so automatic fitting works again.
void CExplorerCtrl::SetLayoutValues(int treeWidth, int contentWidth) {
    m_treeWidth = treeWidth;
    m_treeWidthChosen = false;
    m_splitter->setSizes({treeWidth, contentWidth});
    FitTree();
}

int CExplorerCtrl::TreeContentWidth() const {
    // Every node counts, also those of closed branches, so that opening a
    // branch never cuts a name.
    const QAbstractItemModel* model = m_tree->model();
    const int indent = m_tree->indentation();
    int widest = 0;
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            const int decoration = m_tree->rootIsDecorated() ? 1 : 0;
            // A row needs its indentation plus its own hint. With an indentation of 20 and root
            // decoration on, an item at depth 2 with a hint of 90 needs 20 * 3 + 90 = 150.
            widest = std::max(widest, indent * (depth + decoration) + m_tree->sizeHintForIndex(index).width());
            walk(index, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    // Room for the vertical scroll bar is counted even while it is hidden, so names are not cut
    // when it appears.
    return widest + 2 * m_tree->frameWidth() + m_tree->verticalScrollBar()->sizeHint().width();
}

void CExplorerCtrl::FitTree() {
    // Cleared before the early return, so that a later ScheduleTreeFit can queue a fit again.
    m_fitScheduled = false;
    if (m_treeWidthChosen) return;
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // The tree may take kTreeShare percent of the room. Before the first layout the splitter
    // reports sizes of 0, and the explorer's own width stands in.
    const int cap = (total > 0 ? total : width()) * kTreeShare / 100;
    // Names widen the tree up to the cap, but m_treeWidth wins over both. With m_treeWidth 200 and
    // a cap of 280, names needing 320 give 280 and names needing 150 give 200; a cap of 180 still
    // gives 200.
    const int width = std::max(m_treeWidth, std::min(TreeContentWidth(), cap));
    if (sizes.value(0) == width) return;
    // The content takes the rest (and, having the stretch, any room the
    // first layout adds).
    m_splitter->setSizes({width, std::max(1, sizes.value(0) + sizes.value(1) - width)});
}

void CExplorerCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The cap in FitTree is a share of the total width, so a resize can change the right tree
    // width.
    ScheduleTreeFit();
}

// Merges calls: adding a hundred nodes in a row measures the tree once, when control returns to
// the event loop.
void CExplorerCtrl::ScheduleTreeFit() {
    if (m_fitScheduled || m_treeWidthChosen) return;
    m_fitScheduled = true;
    QTimer::singleShot(0, this, [this] { FitTree(); });
}

int CExplorerCtrl::TreeWidth() const { return m_splitter->sizes().value(0); }

// Both are emptied together, because m_buttons must not list actions that have left the tool bar.
void CExplorerCtrl::ResetToolbar() {
    m_toolBar->clear();
    m_buttons.clear();
}

void CExplorerCtrl::AddButton(int id, const QString& caption, int image) {
    QAction* action = m_toolBar->addAction(uikit::KitImage(image), caption);
    action->setObjectName(QString("explorerButton%1").arg(id));
    connect(action, &QAction::triggered, this, [this, id] { emit buttonPressed(id); });
    m_buttons.emplace_back(id, action);
}

// The loop does not stop at the first match, so buttons sharing an id change together.
// IsButtonEnabled reports the first of them, and false for an unknown id.
void CExplorerCtrl::EnableButton(int id, bool enable) {
    for (auto& [bid, action] : m_buttons)
        if (bid == id) action->setEnabled(enable);
}

bool CExplorerCtrl::IsButtonEnabled(int id) const {
    for (const auto& [bid, action] : m_buttons)
        if (bid == id) return action->isEnabled();
    return false;
}

bool CExplorerCtrl::HasButton(int id) const {
    for (const auto& [bid, action] : m_buttons)
        if (bid == id) return true;
    return false;
}

// Goes through the action, so buttonPressed is emitted as for a real click, and a disabled button
// stays silent.
void CExplorerCtrl::PressButton(int id) {
    for (auto& [bid, action] : m_buttons)
        if (bid == id && action->isEnabled()) action->trigger();
}

void CExplorerCtrl::AddListLayout(const QString& name, const std::vector<CExplorerColumn>& columns) {
    for (auto& [n, cols] : m_layouts)
        if (n == name) {
            cols = columns;
            // The current node may be using this layout, so the list is refilled without checking.
            ScheduleListFill();
            return;
        }
    m_layouts.emplace_back(name, columns);
}

bool CExplorerCtrl::HasListLayout(const QString& name) const {
    for (const auto& layout : m_layouts)
        if (layout.first == name) return true;
    return false;
}

// An unknown name gives an empty vector, which FillList replaces with a single untitled column.
std::vector<CExplorerColumn> CExplorerCtrl::ListLayout(const QString& name) const {
    for (const auto& layout : m_layouts)
        if (layout.first == name) return layout.second;
    return {};
}

// Appends the node to its parent, or to the roots when parent is null, in both the tree and the
// owning vector, so the two keep the same order. The returned pointer stays owned by the explorer
// and is valid until RemoveNode or ClearNodes destroys the node.
CExplorerNode* CExplorerCtrl::AddNode(CExplorerNode* parent, const QString& text, const QString& key, int image,
                                      int selectedImage, const QString& layout) {
    std::unique_ptr<CExplorerNode> node(new CExplorerNode(this, parent));
    node->m_text = text;
    node->m_key = key;
    node->m_image = image;
    node->m_selectedImage = selectedImage;
    node->m_layout = layout;
    auto* item = parent ? new QTreeWidgetItem(parent->m_item) : new QTreeWidgetItem(m_tree);
    item->setText(0, text);
    item->setToolTip(0, text);
    item->setIcon(0, uikit::KitImage(image));
    // The node lives on the heap, so this address stays valid when the vector that owns it grows
    // and moves its pointers.
    item->setData(0, kNodeRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(node.get())));
    node->m_item = item;
    CExplorerNode* result = node.get();
    (parent ? parent->m_children : m_roots).push_back(std::move(node));
    ScheduleTreeFit();
    if (parent) {
        if (!parent->m_parent) parent->m_item->setExpanded(true);  // the root shows its children
        // A child is a folder row in its parent's list, so the current list gains a row and the
        // entries below it move down by one.
        if (parent == m_current) ScheduleListFill();
    }
    return result;
}

// Destroys the node with its whole branch. The order matters: move the current node away, give the
// panes back, delete the tree item, then free the node.
void CExplorerCtrl::RemoveNode(CExplorerNode* node) {
    if (!node) return;
    // Walks up from the current node to see whether it lies in the branch being removed. If A is
    // removed while its grandchild is current, A's parent becomes current, or no node if A is a
    // root.
    for (CExplorerNode* n = m_current; n; n = n->m_parent)
        if (n == node) {
            SetCurrentNode(node->m_parent);
            break;
        }
    DetachPanes(node);
    CExplorerNode* parent = node->m_parent;
    auto& siblings = parent ? parent->m_children : m_roots;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == node) {
            QTreeWidgetItem* item = node->m_item;
            // Keeps the node alive until the tree item that carries its address is deleted; it is
            // freed on leaving this block.
            std::unique_ptr<CExplorerNode> owned = std::move(*it);
            siblings.erase(it);
            {
                // Deleting items can make the tree change its current item, which must not be
                // reported while the branch is half removed.
                QSignalBlocker block(m_tree);
                delete item;
            }
            break;
        }
    if (parent && parent == m_current) ScheduleListFill();
}

void CExplorerCtrl::ClearNodes() {
    // Comes first because it makes the row model, the shown pane and m_current let go of the nodes
    // freed below.
    SetCurrentNode(nullptr);
    for (auto& root : m_roots) DetachPanes(root.get());
    {
        QSignalBlocker block(m_tree);
        m_tree->clear();
    }
    m_roots.clear();
    // SetCurrentNode returns early when no node was current, so the content is refreshed here for
    // that case as well.
    ShowContent();
}

CExplorerNode* CExplorerCtrl::Root() const { return m_roots.empty() ? nullptr : m_roots.front().get(); }

// Searches depth first, a node before its children, so when keys or texts repeat the first in tree
// order from the top is found.
CExplorerNode* CExplorerCtrl::FindIn(CExplorerNode* node, const QString& value, bool byText) const {
    if ((byText ? node->m_text : node->m_key) == value) return node;
    for (auto& child : node->m_children)
        if (CExplorerNode* found = FindIn(child.get(), value, byText)) return found;
    return nullptr;
}

// With below given, the search covers that node itself and its branch; otherwise it goes through
// the roots in order.
CExplorerNode* CExplorerCtrl::FindNode(const QString& key, CExplorerNode* below) const {
    if (below) return FindIn(below, key, false);
    for (auto& root : m_roots)
        if (CExplorerNode* found = FindIn(root.get(), key, false)) return found;
    return nullptr;
}

CExplorerNode* CExplorerCtrl::FindNodeByText(const QString& text, CExplorerNode* below) const {
    if (below) return FindIn(below, text, true);
    for (auto& root : m_roots)
        if (CExplorerNode* found = FindIn(root.get(), text, true)) return found;
    return nullptr;
}

CExplorerNode* CExplorerCtrl::NodeOfItem(QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    return reinterpret_cast<CExplorerNode*>(item->data(0, kNodeRole).value<quintptr>());
}

void CExplorerCtrl::SetCurrentNode(CExplorerNode* node) {
    if (node == m_current) return;
    if (node)
        m_tree->setCurrentItem(node->m_item);  // reports through OnTreeCurrentChanged
    else {
        {
            // The tree's own report is blocked so that the direct call below is the single one,
            // whether or not the tree had a current item.
            QSignalBlocker block(m_tree);
            m_tree->setCurrentItem(nullptr);
        }
        OnTreeCurrentChanged(nullptr);
    }
}

// The one place where m_current changes. The old node gets its normal image back, so it must still
// exist at this point; RemoveNode and ClearNodes therefore call here before freeing nodes.
void CExplorerCtrl::OnTreeCurrentChanged(QTreeWidgetItem* current) {
    CExplorerNode* node = NodeOfItem(current);
    if (node == m_current) return;
    if (m_current && m_current->m_item) m_current->m_item->setIcon(0, uikit::KitImage(m_current->m_image));
    m_current = node;
    if (node) node->m_item->setIcon(0, uikit::KitImage(node->m_selectedImage));
    ShowContent();
    // Emitted last, so handlers find the new content already in place. The node is null when
    // nothing is current any more.
    emit nodeSelected(node);
}

void CExplorerCtrl::NodeChanged(CExplorerNode* node, bool content) {
    // Other nodes need no work: their state is read afresh when they become current.
    if (node != m_current) return;
    // The flag is raised here but not lowered, so a later change of entries alone does not cancel
    // a pending reload of the content.
    if (content) m_contentDirty = true;
    ScheduleListFill();
}

void CExplorerCtrl::NodeTextChanged(CExplorerNode* node) {
    if (node->m_item) {
        node->m_item->setText(0, node->m_text);
        node->m_item->setToolTip(0, node->m_text);
    }
    ScheduleTreeFit();
    // The parent's list shows this text as a folder row.
    if (node->m_parent && node->m_parent == m_current) ScheduleListFill();
}

void CExplorerCtrl::ScheduleListFill() {
    // Set at once, ahead of the queued call, so that a query such as SelectedRow made in between
    // refills immediately. The queued FillList then finds nothing to do.
    m_listDirty = true;
    if (m_fillScheduled) return;
    m_fillScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before the work, so a change made during the refill can queue another one.
        m_fillScheduled = false;
        if (m_contentDirty)
            ShowContent();  // reloads the page too
        else
            FillList();
    });
}

void CExplorerCtrl::ShowContent() {
    m_contentDirty = false;
    CExplorerNode* node = m_current;
    QWidget* pane = node ? node->m_pane.data() : nullptr;
    // The former pane leaves the layout but remains a hidden child of the content area, ready for
    // its node to become current again.
    if (m_shownPane && m_shownPane != pane) {
        m_contentLayout->removeWidget(m_shownPane);
        m_shownPane->hide();
    }
    if (pane && m_shownPane != pane) {
        if (pane->parentWidget() != m_content) pane->setParent(m_content);
        // Position 0 puts the pane above the list and the page, either of which may be visible
        // along with it.
        m_contentLayout->insertWidget(0, pane);
    }
    if (pane) pane->show();
    m_shownPane = pane;

    QString address = node ? (!node->m_pageAddress.isEmpty() ? node->m_pageAddress : node->m_previewAddress)
                           : QString();
    bool showPage = !address.isEmpty();
    // A page excludes the list, and a node without a layout name has none to show.
    bool showList = node && !showPage && !node->m_layout.isEmpty();
    if (showPage) {
        QString file = LocalFileOf(address);
        if (QFileInfo::exists(file)) {
            // Relative pictures in the page are looked up in the page's own folder.
            m_page->setSearchPaths({QFileInfo(file).absolutePath()});
            m_page->setSource(QUrl::fromLocalFile(file));
            // setSource does not read a file again when the address is unchanged, so reload is
            // needed to show a page rewritten on disk.
            m_page->reload();
        } else {
            m_page->setHtml(QString("<p>The page %1 has not been written yet.</p>").arg(address.toHtmlEscaped()));
        }
        // Counts how often a page was put up for this node, the notice for a missing file
        // included.
        ++node->m_loads;
    }
    m_page->setVisible(showPage);
    m_list->setVisible(showList);
    // The current node may have changed without the list being marked, and FillList does nothing
    // unless this is set.
    m_listDirty = true;
    FillList();
}

void CExplorerCtrl::OpenPageLink(const QUrl& link) {
    const QUrl target = m_page->source().resolved(link);
    if (!target.isLocalFile()) {
        // Only addresses of the web and of mail leave the program.
        const QString scheme = target.scheme().toLower();
        if (scheme == "http" || scheme == "https" || scheme == "mailto") QDesktopServices::openUrl(target);
        return;
    }
    const QString file = target.toLocalFile();
    if (QFileInfo::exists(file)) {
        m_page->setSearchPaths({QFileInfo(file).absolutePath()});
        m_page->setSource(target);
    } else {
        m_page->setHtml(QString("<p>The page %1 has not been written yet.</p>").arg(link.toString().toHtmlEscaped()));
    }
}

// Const because const queries such as SelectedRow rely on it to bring the list up to date. It
// returns at once while the list is clean, so calling it often costs little.
void CExplorerCtrl::FillList() const {
    if (!m_listDirty) return;
    m_listDirty = false;
    // Neither the reset nor the restored selection may reach the selectionChanged handler, which
    // would emit entrySelected.
    QSignalBlocker block(m_list->selectionModel());
    // Has to be read before Show, whose reset clears the current index.
    const QModelIndex current = m_list->currentIndex();
    const int selected = current.isValid() ? current.row() : -1;
    CExplorerNode* node = m_current;
    const bool sameNode = node == m_listNode;
    m_listNode = node;
    if (!node || node->m_layout.isEmpty()) {
        m_rows->Show(nullptr, {{QString(), 100, false}});
        return;
    }
    std::vector<CExplorerColumn> columns = ListLayout(node->m_layout);
    if (columns.empty()) columns.push_back({QString(), 150, false});
    m_rows->Show(node, columns);
    for (int c = 0; c < int(columns.size()); ++c) {
        // Widths and hidden columns belong to the view's header and not to the model, so they are
        // applied after the reset has given the header its columns.
        m_list->setColumnHidden(c, columns[size_t(c)].hidden);
        m_list->header()->resizeSection(c, columns[size_t(c)].width);
    }
    // A refill of the same node keeps the selected entry selected wherever
    // the refill put it; when it is gone, the row where it was while that
    // row exists. Another node's list starts with no row selected.
    int row = -1;
    if (sameNode) {
        // With B selected at row 1 of A, B, C, a new first entry moves B to row 2 and the key
        // finds it there. If B is removed instead, row 1 is now C and gets selected. Entries
        // without a key always take the second way and keep the row number.
        row = RowOfKey(m_selectedKey);
        if (row < 0 && selected >= 0 && selected < m_rows->rowCount()) row = selected;
    }
    if (row >= 0)
        m_list->selectionModel()->setCurrentIndex(m_rows->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The handler that normally records the key is blocked here, so it is recorded by hand; row -1
    // stores an invalid key.
    m_selectedKey = RowKey(row);
}

QVariant CExplorerCtrl::RowKey(int row) const {
    return row >= 0 && row < m_rows->rowCount() ? m_rows->index(row, 0).data(kExplorerKeyRole) : QVariant();
}

int CExplorerCtrl::RowOfKey(const QVariant& key) const {
    // An invalid key would compare equal to the key of rows that have none, so it is refused
    // first.
    if (!key.isValid()) return -1;
    int found = -1;
    for (int r = 0; r < m_rows->rowCount(); ++r)
        if (RowKey(r) == key) {
            // A key that several rows share names none of them.
            if (found >= 0) return -1;
            found = r;
        }
    return found;
}

void CExplorerCtrl::MakeCurrentRow(int row) const {
    const QModelIndex index = m_rows->index(row, 0);
    // Both conditions are tested because a row can be current without being selected. A row that
    // is already both is left alone.
    if (m_list->currentIndex().row() != row || !m_list->selectionModel()->isRowSelected(row, QModelIndex()))
        m_list->selectionModel()->setCurrentIndex(index,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QTreeView* CExplorerCtrl::ListView() const {
    FillList();
    return m_list;
}

// Refills at once from the node but does not reload the pane or the page.
void CExplorerCtrl::Refresh() {
    m_listDirty = true;
    FillList();
    m_tree->viewport()->update();
}

int CExplorerCtrl::SelectedRow() const {
    FillList();
    // The list selects one whole row at a time, so the indexes found belong to the same row and
    // the first one is enough.
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

// Translates a list row into a folder or an entry: with 2 child nodes, row 1 gives the second
// child and row 4 gives entry 2. Without a current node, or for a row out of range, the item comes
// back with no node set.
CExplorerItem CExplorerCtrl::ItemAt(int row) const {
    CExplorerItem item;
    CExplorerNode* node = m_current;
    if (!node || row < 0 || row >= node->RowCount()) return item;
    item.node = node;
    item.row = row;
    if (row < node->ChildCount())
        item.folder = node->Child(row);
    else
        item.entry = row - node->ChildCount();
    return item;
}

CExplorerItem CExplorerCtrl::SelectedItem() const { return ItemAt(SelectedRow()); }

void CExplorerCtrl::SelectRow(int row) {
    FillList();
    if (row < 0 || row >= m_rows->rowCount()) return;
    MakeCurrentRow(row);
}

void CExplorerCtrl::OpenRow(int row) {
    // Refilling first makes the range check and ItemAt below agree on what the row number means.
    FillList();
    if (row < 0 || row >= m_rows->rowCount()) return;
    const CExplorerItem item = ItemAt(row);
    // The branches above the folder are expanded so that its tree item can be seen. Opening a
    // folder changes the current node and does not emit entryOpened.
    if (item.IsFolder()) {
        // A folder row opens its node, as a file manager opens a folder.
        for (QTreeWidgetItem* up = item.folder->m_item->parent(); up; up = up->parent()) up->setExpanded(true);
        SetCurrentNode(item.folder);
        return;
    }
    emit entryOpened(item);
}

// Does from code what a right click does, with the middle of the row's first cell as the menu
// position. A row out of range is ignored.
void CExplorerCtrl::RightClickRow(int row) {
    FillList();
    if (row < 0 || row >= m_rows->rowCount()) return;
    MakeCurrentRow(row);
    const QRect rect = m_list->visualRect(m_rows->index(row, 0));
    emit entryRightClicked(ItemAt(row), m_list->viewport()->mapToGlobal(rect.center()));
}
