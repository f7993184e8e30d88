// The Qt model of one explorer list: the entries a filler built (each with
// its kind, id and added_by as fields) under the columns of the node's
// layout. Column 0 shows the entry's text, the others its further texts;
// the id is a field of the entry (Entry(row).id), never a column.
#pragma once

#include <QtCore/QAbstractTableModel>

#include "desktop/core/ExplorerEntries.h"

class CExplorerCtrl;
class CExplorerNode;

class CExplorerListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CExplorerListModel(const CListLayout& layout, QObject* parent = nullptr);

    // Replaces the entries (and the failure the list was filled with).
    void SetList(const CExplorerList& list);
    const CExplorerList& List() const { return m_list; }
    // The entry of a row; a default entry for a row that does not exist.
    const CListEntry& Entry(int row) const;
    // The facility whose playing areas the list holds (a facility node's
    // list), else a default entry.
    void SetOwner(const CListEntry& owner) { m_owner = owner; }
    const CListEntry& Owner() const { return m_owner; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    CListLayout m_layout;
    CExplorerList m_list;
    CListEntry m_owner;
};

// Gives the explorer the layouts.
void AddExplorerLayouts(CExplorerCtrl* explorer, const std::vector<CListLayout>& layouts);
// Gives a node a list model of the named layout (the node owns it);
// nullptr for an empty or unknown name.
CExplorerListModel* AttachExplorerListModel(CExplorerNode* node, const std::vector<CListLayout>& layouts,
                                            const CString& strLayout);
