/*
 * Shows groups of shortcut items as the pages of a QToolBox and turns a click into a change of the
 * explorer's current node, followed by itemClicked. Each group exists both as a Group record and
 * as the QListWidget on its page, kept in the same order so that one index serves both. AddGroup
 * and AddItem extend both sides, and Clear empties both. Mouse clicks and ClickItem meet in
 * OnItemActivated.
 */
#include "uikit/OutlookBarCtrl.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolBox>
#include <QtWidgets/QVBoxLayout>

#include "uikit/ExplorerCtrl.h"
#include "uikit/KitImages.h"

COutlookBarCtrl::COutlookBarCtrl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolBox = new QToolBox(this);
    layout->addWidget(m_toolBox);
}

int COutlookBarCtrl::AddGroup(const QString& caption, int style) {
    Group group;
    group.caption = caption;
    group.style = style;
    group.list = new QListWidget(m_toolBox);
    if (style == 0) {
        group.list->setViewMode(QListView::IconMode);
        group.list->setIconSize(QSize(32, 32));
        group.list->setFlow(QListView::TopToBottom);
        group.list->setWrapping(false);
        group.list->setGridSize(QSize(120, 60));
    } else {
        group.list->setViewMode(QListView::ListMode);
        group.list->setIconSize(QSize(16, 16));
    }
    group.list->setMovement(QListView::Static);
    group.list->setResizeMode(QListView::Adjust);
    // Captured by value in the click handler below; it stays right because groups are only
    // appended, or all removed together.
    int index = int(m_groups.size());
    connect(group.list, &QListWidget::itemClicked, this,
            [this, index](QListWidgetItem* item) { OnItemActivated(index, item); });
    m_toolBox->addItem(group.list, caption);
    m_groups.push_back(std::move(group));
    return index;
}

int COutlookBarCtrl::AddItem(int group, const QString& caption, int image, const QString& nodeKey) {
    if (group < 0 || group >= GroupCount()) return -1;
    Group& g = m_groups[size_t(group)];
    g.items.push_back({caption, image, nodeKey});
    // Giving the list as parent appends the item to it, so its row equals its index in g.items.
    auto* item = new QListWidgetItem(uikit::KitImage(image), caption, g.list);
    if (g.style == 0) item->setTextAlignment(Qt::AlignHCenter);
    return int(g.items.size()) - 1;
}

void COutlookBarCtrl::Clear() {
    while (m_toolBox->count() > 0) {
        QWidget* page = m_toolBox->widget(0);
        m_toolBox->removeItem(0);
        // removeItem only takes the page out of the tool box; deleting it also frees its list
        // items and ends its click connection.
        delete page;
    }
    m_groups.clear();
}

QString COutlookBarCtrl::GroupCaption(int group) const {
    return group >= 0 && group < GroupCount() ? m_groups[size_t(group)].caption : QString();
}

int COutlookBarCtrl::GroupStyle(int group) const {
    return group >= 0 && group < GroupCount() ? m_groups[size_t(group)].style : 0;
}

int COutlookBarCtrl::ItemCount(int group) const {
    return group >= 0 && group < GroupCount() ? int(m_groups[size_t(group)].items.size()) : 0;
}

QString COutlookBarCtrl::ItemCaption(int group, int item) const {
    // ItemCount is 0 for a group that does not exist, so this test covers both indexes.
    if (item < 0 || item >= ItemCount(group)) return QString();
    return m_groups[size_t(group)].items[size_t(item)].caption;
}

QString COutlookBarCtrl::ItemNodeKey(int group, int item) const {
    if (item < 0 || item >= ItemCount(group)) return QString();
    return m_groups[size_t(group)].items[size_t(item)].nodeKey;
}

int COutlookBarCtrl::CurrentGroup() const { return m_toolBox->currentIndex(); }

void COutlookBarCtrl::SetCurrentGroup(int group) { m_toolBox->setCurrentIndex(group); }

void COutlookBarCtrl::SetState(int state) {
    m_state = state;
    m_toolBox->setEnabled(state != 2);
}

QListWidget* COutlookBarCtrl::GroupList(int group) const {
    return group >= 0 && group < GroupCount() ? m_groups[size_t(group)].list : nullptr;
}

void COutlookBarCtrl::ClickItem(int group, int item) {
    if (item < 0 || item >= ItemCount(group)) return;
    OnItemActivated(group, GroupList(group)->item(item));
}

void COutlookBarCtrl::OnItemActivated(int group, QListWidgetItem* listItem) {
    // ClickItem does not pass through the disabled tool box, so the state has to be tested here as
    // well.
    if (m_state == 2 || !listItem) return;
    int item = GroupList(group)->row(listItem);
    if (item < 0 || item >= ItemCount(group)) return;
    const Item& it = m_groups[size_t(group)].items[size_t(item)];
    if (m_explorer && !it.nodeKey.isEmpty()) {
        // A key that no node has leaves the explorer alone, and the click is still reported.
        if (CExplorerNode* node = m_explorer->FindNode(it.nodeKey)) m_explorer->SetCurrentNode(node);
    }
    emit itemClicked(group, item, it.caption);
}
