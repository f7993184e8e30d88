// A toolbar whose tools are buttons or drop-down lists, each found by its
// key ("ID_Terms") and carrying a name ("Terms") and a tip.
//
// A list tool's entries have a text and an item data value of their own (an
// id). The list reports comboCloseUp whenever its drop-down closes, whether
// or not another entry was chosen, with the entry chosen current; a button
// reports toolClick.
#pragma once

#include <QtCore/QString>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QAction;
class QToolBar;
class CToolBarCtrl;

// The drop-down of a list tool: a combo box that reports when its popup
// closes.
class CToolComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void hidePopup() override;
    // True from a close-up of the popup until closedUp is reported, when the
    // event loop runs again (a choice from the popup reports activated
    // right after the popup closed).
    bool JustClosedUp() const { return m_justClosedUp; }
signals:
    void closedUp();

private:
    bool m_justClosedUp = false;
};

class CToolBarTool {
public:
    enum class Kind { Button, List };

    const QString& Key() const { return m_key; }
    const QString& Name() const { return m_name; }
    const QString& Tip() const { return m_tip; }
    Kind GetKind() const { return m_kind; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const;

    // List tools only (a button tool answers as an empty list).
    // The text the list shows.
    QString Text() const;
    // Shows this text; selects the first entry that has it, or no entry
    // when none has it.
    void SetText(const QString& text);
    // The selected entry, -1 when none.
    int ListIndex() const;
    void SetListIndex(int index);
    int ListCount() const;
    QString ItemText(int index) const;
    // The item data of an entry (0 when the entry does not exist).
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    // Adds an entry: position -1 appends, another position inserts before
    // that entry (0 puts it first). Returns its index.
    int AddItem(const QString& text, int position = -1);
    // Adds an entry with its item data.
    int AddItem(const QString& text, long data, int position);
    // The entry whose item data is `data`, or -1.
    int FindItemData(long data) const;
    void Clear();
    // Chooses an entry as the user does: selects it and closes the list up
    // (index -1 closes it without a choice).
    void Choose(int index);

    CToolComboBox* ComboBox() const { return m_combo; }
    QAction* Action() const { return m_action; }

private:
    friend class CToolBarCtrl;
    CToolBarTool(Kind kind, const QString& key, const QString& name, const QString& tip)
        : m_kind(kind), m_key(key), m_name(name), m_tip(tip) {}

    Kind m_kind;
    QString m_key, m_name, m_tip;
    CToolComboBox* m_combo = nullptr;
    QAction* m_action = nullptr;
};

class CToolBarCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CToolBarCtrl(QWidget* parent = nullptr);
    ~CToolBarCtrl() override;

    CToolBarTool* AddButtonTool(const QString& key, const QString& name, const QString& tip = QString());
    CToolBarTool* AddListTool(const QString& key, const QString& name, const QString& tip = QString(),
                              int width = 160);
    void AddSeparator();

    // The tool with this key, or nullptr.
    CToolBarTool* Tool(const QString& key) const;
    int ToolCount() const { return int(m_tools.size()); }
    CToolBarTool* ToolAt(int index) const;

    // Clicks a button tool as the user does.
    void ClickTool(const QString& key);

    QToolBar* Bar() const { return m_bar; }

signals:
    void toolClick(CToolBarTool* tool);
    void comboCloseUp(CToolBarTool* tool);

private:
    QToolBar* m_bar;
    std::vector<std::unique_ptr<CToolBarTool>> m_tools;
};
