/*
 * Builds a bar of text buttons and labelled combo boxes and turns what the user does with them
 * into two signals that carry the tool concerned. CToolBarCtrl owns the tool records, while the Qt
 * actions and combo boxes are created on the bar and only pointed at by the tools. SetText,
 * SetListIndex, AddItem and Clear change a list with its signals blocked; Choose leaves them on,
 * to act as a user's choice does.
 */
#include "uikit/ToolBarCtrl.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

// The popup closes before the entry chosen in it becomes current: the
// close-up is reported once the event loop runs again, with the entry chosen.
void CToolComboBox::hidePopup() {
    QComboBox::hidePopup();
    // A further hidePopup before the timer fires stops here, so one close-up is reported once.
    if (m_justClosedUp) return;
    m_justClosedUp = true;
    QTimer::singleShot(0, this, [this] {
        m_justClosedUp = false;
        emit closedUp();
    });
}

// ---------------------------------------------------------------- tool

void CToolBarTool::SetEnabled(bool enabled) {
    if (m_action) m_action->setEnabled(enabled);
    if (m_combo) m_combo->setEnabled(enabled);
}

bool CToolBarTool::IsEnabled() const { return m_action ? m_action->isEnabled() : false; }

QString CToolBarTool::Text() const {
    if (!m_combo) return QString();
    return m_combo->currentIndex() >= 0 ? m_combo->currentText() : m_combo->placeholderText();
}

// The placeholder carries a text that no entry has. With the entries Fall and Spring,
// SetText("Winter") leaves index -1 and Text() still answers "Winter". The match is
// case-sensitive, so "fall" does not select Fall.
void CToolBarTool::SetText(const QString& text) {
    if (!m_combo) return;
    QSignalBlocker block(m_combo);
    m_combo->setPlaceholderText(text);
    m_combo->setCurrentIndex(m_combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

int CToolBarTool::ListIndex() const { return m_combo ? m_combo->currentIndex() : -1; }

void CToolBarTool::SetListIndex(int index) {
    if (!m_combo) return;
    QSignalBlocker block(m_combo);
    m_combo->setCurrentIndex(index);
}

// A button tool has no combo box, which is why the list methods test m_combo first and fall back
// to an empty answer.
int CToolBarTool::ListCount() const { return m_combo ? m_combo->count() : 0; }

QString CToolBarTool::ItemText(int index) const { return m_combo ? m_combo->itemText(index) : QString(); }

long CToolBarTool::ItemData(int index) const {
    if (!m_combo || index < 0 || index >= m_combo->count()) return 0;
    return long(m_combo->itemData(index).toLongLong());
}

void CToolBarTool::SetItemData(int index, long data) {
    if (!m_combo || index < 0 || index >= m_combo->count()) return;
    m_combo->setItemData(index, QVariant::fromValue<qlonglong>(data));
}

int CToolBarTool::AddItem(const QString& text, int position) {
    if (!m_combo) return -1;
    QSignalBlocker block(m_combo);
    // In a list of 3, the positions -1, 3 and 9 all give index 3, the end.
    int index = (position < 0 || position > m_combo->count()) ? m_combo->count() : position;
    // Read before the insertion, because inserting an entry can itself change which one is
    // current.
    QString shown = Text();
    m_combo->insertItem(index, text, QVariant::fromValue<qlonglong>(0));
    // A list that showed a text without an entry shows the new entry when it
    // has that text.
    if (m_combo->currentIndex() < 0 && !shown.isEmpty())
        m_combo->setCurrentIndex(m_combo->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
    return index;
}

int CToolBarTool::AddItem(const QString& text, long data, int position) {
    // On a button tool this is -1, which SetItemData ignores.
    int index = AddItem(text, position);
    SetItemData(index, data);
    return index;
}

// Returns the first match from the top. AddItem without data stores 0, so a search for 0 finds
// such an entry.
int CToolBarTool::FindItemData(long data) const {
    if (!m_combo) return -1;
    for (int i = 0; i < m_combo->count(); ++i)
        if (long(m_combo->itemData(i).toLongLong()) == data) return i;
    return -1;
}

void CToolBarTool::Clear() {
    if (!m_combo) return;
    QSignalBlocker block(m_combo);
    m_combo->clear();
    // Without this, Text() would go on answering the text last given to SetText.
    m_combo->setPlaceholderText(QString());
}

// The signal is emitted directly rather than through hidePopup, so comboCloseUp has been emitted
// by the time Choose returns. An index outside the list keeps the current entry but still reports
// the close-up.
void CToolBarTool::Choose(int index) {
    if (!m_combo) return;
    if (index >= 0 && index < m_combo->count()) m_combo->setCurrentIndex(index);
    emit m_combo->closedUp();
}

// ---------------------------------------------------------------- toolbar

CToolBarCtrl::CToolBarCtrl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new QToolBar(this);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_bar);
}

CToolBarCtrl::~CToolBarCtrl() = default;

CToolBarTool* CToolBarCtrl::AddButtonTool(const QString& key, const QString& name, const QString& tip) {
    // The constructor is private and open to this class as a friend; std::make_unique could not
    // call it.
    std::unique_ptr<CToolBarTool> tool(new CToolBarTool(CToolBarTool::Kind::Button, key, name, tip));
    CToolBarTool* t = tool.get();
    t->m_action = m_bar->addAction(name);
    t->m_action->setObjectName(key);
    t->m_action->setToolTip(tip.isEmpty() ? name : tip);
    // The captured pointer stays good when m_tools grows, since the vector moves the unique_ptrs
    // and not the tools they own.
    connect(t->m_action, &QAction::triggered, this, [this, t] { emit toolClick(t); });
    m_tools.push_back(std::move(tool));
    return t;
}

CToolBarTool* CToolBarCtrl::AddListTool(const QString& key, const QString& name, const QString& tip, int width) {
    std::unique_ptr<CToolBarTool> tool(new CToolBarTool(CToolBarTool::Kind::List, key, name, tip));
    CToolBarTool* t = tool.get();
    auto* label = new QLabel(name + QLatin1String(": "), m_bar);
    label->setContentsMargins(8, 0, 2, 0);
    m_bar->addWidget(label);
    t->m_combo = new CToolComboBox(m_bar);
    t->m_combo->setObjectName(key);
    t->m_combo->setToolTip(tip.isEmpty() ? name : tip);
    t->m_combo->setMinimumWidth(width);
    t->m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The bar wraps the combo box in an action, so a list tool has both; SetEnabled sets the two
    // together and IsEnabled reads the action.
    t->m_action = m_bar->addWidget(t->m_combo);
    // The list closes up after a choice; a choice made with the keyboard on
    // the closed list counts as closing it up too.
    connect(t->m_combo, &CToolComboBox::closedUp, this, [this, t] { emit comboCloseUp(t); });
    connect(t->m_combo, &QComboBox::activated, this, [this, t](int) {
        // Without this test a choice from the popup would be reported twice, here and again by
        // closedUp.
        if (!t->m_combo->JustClosedUp()) emit comboCloseUp(t);
    });
    m_tools.push_back(std::move(tool));
    return t;
}

void CToolBarCtrl::AddSeparator() { m_bar->addSeparator(); }

// Searches in the order the tools were added, so the first of two tools with the same key is
// found.
CToolBarTool* CToolBarCtrl::Tool(const QString& key) const {
    for (const auto& tool : m_tools)
        if (tool->Key() == key) return tool.get();
    return nullptr;
}

CToolBarTool* CToolBarCtrl::ToolAt(int index) const {
    return index >= 0 && index < ToolCount() ? m_tools[size_t(index)].get() : nullptr;
}

// The kind is tested because a list tool has an action too. An unknown key or a disabled button
// does nothing.
void CToolBarCtrl::ClickTool(const QString& key) {
    CToolBarTool* tool = Tool(key);
    if (tool && tool->m_action && tool->m_action->isEnabled() && tool->GetKind() == CToolBarTool::Kind::Button)
        tool->m_action->trigger();
}
