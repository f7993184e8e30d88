/*
 * Presents a copied entry list to Qt as a flat table and connects layouts to the explorer. SetList
 * and removeRows are where the rows change, each inside Qt's begin/end notifications; data and
 * headerData answer from the entries and the copied layout.
 */
#include "desktop/ui/ExplorerListModel.h"

#include "uikit/ExplorerCtrl.h"
#include "uikit/KitImages.h"
#include "desktop/ui/VkUQtText.h"

CExplorerListModel::CExplorerListModel(const CListLayout& layout, QObject* parent)
    : QAbstractTableModel(parent), m_layout(layout) {}

void CExplorerListModel::SetList(const CExplorerList& list) {
    // A reset invalidates the indexes that views hold, which is needed because the new list may
    // have a different number of rows.
    beginResetModel();
    m_list = list;
    endResetModel();
}

const CListEntry& CExplorerListModel::Entry(int row) const {
    // The shared empty entry lets the function return a reference for a bad row too. A reference
    // to a real entry lasts only until the list is replaced or rows are removed.
    static const CListEntry none;
    return row >= 0 && row < rowCount() ? m_list.entries[size_t(row)] : none;
}

int CExplorerListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(m_list.entries.size());
}

int CExplorerListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_layout.columns.size());
}

QVariant CExplorerListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const CListEntry& e = Entry(index.row());
    const int column = index.column();
    // Only the first column carries the icon; the others return an empty QVariant.
    if (role == Qt::DecorationRole) return column == 0 ? QVariant(uikit::KitListImage(1)) : QVariant();
    // The entry whatever its place: its kind, id and owner.
    if (role == kExplorerKeyRole) return QString("%1:%2:%3").arg(int(e.kind)).arg(e.id).arg(ToQ(e.addedBy));
    if (role != Qt::DisplayRole) return {};
    if (column == 0) return ToQ(e.text);
    return ToQ(e.Column(column));
}

QVariant CExplorerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
    return ToQ(m_layout.columns[size_t(section)].caption);
}

bool CExplorerListModel::removeRows(int row, int count, const QModelIndex& parent) {
    // Nothing is removed unless the whole range exists: with 5 rows, row 3 and count 3 is refused
    // because 6 > 5.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
    // Qt expects the last row inclusive, while erase takes an exclusive end: row 2 and count 3
    // announces 2 to 4 and erases up to, not including, 5.
    beginRemoveRows(parent, row, row + count - 1);
    m_list.entries.erase(m_list.entries.begin() + row, m_list.entries.begin() + row + count);
    endRemoveRows();
    return true;
}

void AddExplorerLayouts(CExplorerCtrl* explorer, const std::vector<CListLayout>& layouts) {
    for (const CListLayout& layout : layouts) {
        std::vector<CExplorerColumn> columns;
        // Keeping the layout's order makes column n here the same as section n in headerData.
        for (const CListColumn& c : layout.columns) columns.push_back({ToQ(c.caption), c.width, false});
        explorer->AddListLayout(ToQ(layout.name), columns);
    }
}

CExplorerListModel* AttachExplorerListModel(CExplorerNode* node, const std::vector<CListLayout>& layouts,
                                            const CString& strLayout) {
    if (!node || strLayout.IsEmpty()) return nullptr;
    // The first layout with exactly this name wins. The model copies it, so the vector need not
    // outlive the call.
    for (const CListLayout& layout : layouts)
        if (layout.name == strLayout) {
            auto* model = new CExplorerListModel(layout);
            node->SetListModel(model);
            return model;
        }
    return nullptr;
}
