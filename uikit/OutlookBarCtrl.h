// The outlook bar: groups of shortcut items, one group open at a time.
//
// An item has a caption and an image and may be bound to an explorer node
// (by the node's key): clicking it makes the explorer show that node. Every
// click is reported by itemClicked, bound or not.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <vector>

#include "uikit/ExplorerCtrl.h"

class QToolBox;
class QListWidget;
class QListWidgetItem;

class COutlookBarCtrl : public QWidget {
    Q_OBJECT
public:
    explicit COutlookBarCtrl(QWidget* parent = nullptr);

    // The explorer that bound items show their nodes in.
    void SetExplorer(CExplorerCtrl* explorer) { m_explorer = explorer; }
    CExplorerCtrl* Explorer() const { return m_explorer; }

    // A group: style 0 shows large icons with captions below, 1 a list of
    // small icons with captions beside. Returns the group's index.
    int AddGroup(const QString& caption, int style = 0);
    // An item of a group; nodeKey is the key of the explorer node it shows
    // ("" for an item that only reports its click). Returns its index.
    int AddItem(int group, const QString& caption, int image = 0, const QString& nodeKey = QString());
    void Clear();

    int GroupCount() const { return int(m_groups.size()); }
    QString GroupCaption(int group) const;
    int GroupStyle(int group) const;
    int ItemCount(int group) const;
    QString ItemCaption(int group, int item) const;
    QString ItemNodeKey(int group, int item) const;
    // The group shown open.
    int CurrentGroup() const;
    void SetCurrentGroup(int group);

    // State 0: normal; 2: items cannot be clicked (while a term change
    // waits for a sport).
    void SetState(int state);
    int State() const { return m_state; }

    // Clicks an item as the user does (tests and keyboard use).
    void ClickItem(int group, int item);
    QListWidget* GroupList(int group) const;

signals:
    void itemClicked(int group, int item, const QString& caption);

private:
    struct Item {
        QString caption;
        int image = 0;
        QString nodeKey;
    };
    struct Group {
        QString caption;
        int style = 0;
        QListWidget* list = nullptr;
        std::vector<Item> items;
    };
    void OnItemActivated(int group, QListWidgetItem* item);

    QToolBox* m_toolBox;
    std::vector<Group> m_groups;
    QPointer<CExplorerCtrl> m_explorer;
    int m_state = 0;
};
