/*
 * Shows one hold in a dialog's controls and hands what the user entered to m_editor to save. The
 * constructor loads the editor, and ShowValues copies its values and scope tree into the controls,
 * where each tree item carries its id and level. On OK, accept gathers the controls and the ticked
 * tree into values and a scope for Save. A refused save leaves the dialog open; when the refusal
 * is for stale data, ReadAgain loads the hold anew and fills the controls again.
 */
#include "desktop/ui/VkUHoldDlg.h"

#include <functional>

#include "uikit/BalloonTip.h"
#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "desktop/ui/EditDialogSupport.h"
#include "desktop/ui/VkUQtText.h"
#include "util/DialogModes.h"
#include "util/Holds.h"
#include "ui_VkUHoldDlg.h"

using vku::ToC;
using vku::ToQ;

namespace {

// The two roles are read together: ScopeItem matches level and id, so a term and a team may share
// the same number without being confused.
constexpr int kIDRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;

// Copies the children of a node under an item already in the tree, depth first. The level passed
// is the parent's: the root is passed as 0, so its children are stored as 1, theirs as 2 and the
// next as 3. Only levels 1 and 2 are expanded.
void AddItems(QTreeWidgetItem* parent, const VkUScopeNode& node, int level) {
    for (const VkUScopeNode& child : node.children) {
        auto* item = new QTreeWidgetItem(parent, QStringList(ToQ(child.label)));
        item->setData(0, kIDRole, QVariant::fromValue<qlonglong>(child.id));
        item->setData(0, kLevelRole, level + 1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, child.checked ? Qt::Checked : Qt::Unchecked);
        AddItems(item, child, level + 1);
        // Terms and sports open; the teams are leaves.
        if (level + 1 < 3) item->setExpanded(true);
    }
}

// The reverse of AddItems: rebuilds a node and everything below it from the items. Only a full
// tick counts as checked. The reference to the child just appended stays good during the
// recursion, which adds only to that child's own children.
void ReadChecks(const QTreeWidgetItem* item, VkUScopeNode& node) {
    node.checked = item->checkState(0) == Qt::Checked;
    node.id = item->data(0, kIDRole).toLongLong();
    node.label = ToC(item->text(0));
    for (int i = 0; i < item->childCount(); ++i) {
        node.children.emplace_back();
        ReadChecks(item->child(i), node.children.back());
    }
}

}  // namespace

CVkUHoldDlg::CVkUHoldDlg(const CString& strProductCode, long lParticipantID, const CString& strIDNumber,
                         const CString& strName, int nMode, long lHoldID, QWidget* parent, CDatabase* pDatabase)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CVkUHoldDlg>()),
      m_editor(strProductCode, lParticipantID, strIDNumber, strName, nMode, lHoldID, pDatabase) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CVkUHoldDlg::accept);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkUHoldDlg::reject);
    // What could be read is shown; a failed read is told, not hidden.
    if (!m_editor.Load()) {
        QString text = "The hold's data could not be read completely:\n\n" + ToQ(m_editor.GetLoadError());
        AfxMessageBox(ToC(text), MB_OK | MB_ICONEXCLAMATION);
    }
    ShowValues();
    // Connected after the first ShowValues, so that filling the controls during construction moves
    // no focus. Changing the choice makes two buttons emit toggled, one with false, and the test
    // of on lets only the newly chosen one act.
    connect(m_ui->radioIndefinite, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OnDuration();
    });
    connect(m_ui->radioDateRange, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            OnDuration();
            m_ui->dateStart->setFocus();
        }
    });
    connect(m_ui->radioCount, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            OnDuration();
            m_ui->editCount->setFocus();
        }
    });
}

CVkUHoldDlg::~CVkUHoldDlg() = default;

// Fills every control from the editor, so Load must have run before. It is called again by
// ReadAgain and therefore overwrites whatever the user had entered. The mask and display style are
// set ahead of the number, which is laid out by them.
void CVkUHoldDlg::ShowValues() {
    // The member number as the installation shows it, never editable here.
    m_ui->editID->SetMask(ToQ(m_editor.GetMask()));
    m_ui->editID->SetDisplayStyle(m_editor.GetDisplayStyle());
    // A number stored with the mask's literals (IsSaveMask) has them in
    // place; one stored bare is laid out by the mask. The box takes either,
    // and also the masked form a host shows ("***-**-6789").
    m_ui->editID->SetFormattedText(ToQ(m_editor.GetIDNumber()));
    m_ui->editID->setEnabled(false);
    m_ui->editName->setText(ToQ(m_editor.GetName()));

    m_ui->radioCount->setText(ToQ(m_editor.GetCountCaption()));
    m_ui->radioCount->setVisible(m_editor.HasCount());
    m_ui->editCount->setVisible(m_editor.HasCount());

    const VkUHoldValues& values = m_editor.GetInitialValues();
    m_ui->editDescription->setPlainText(ToQ(values.description));
    // The snapshot must follow setPlainText: accept asks it whether the box still shows this text,
    // since the text read back from the box has lost its CR LF line ends.
    m_shown.Remember({{"description", m_ui->editDescription}});
    m_ui->dateStart->setDate(vku::ToQDate(values.startDate));
    m_ui->dateEnd->setDate(vku::ToQDate(values.endDate));
    m_ui->editCount->setText(QString::number(values.count));
    // A duration that is neither indefinite nor a count is shown as a date range.
    QRadioButton* radio = values.duration == VK_HOLD_INDEFINITE ? m_ui->radioIndefinite
                          : values.duration == VK_HOLD_COUNT    ? m_ui->radioCount
                                                                : m_ui->radioDateRange;
    radio->setChecked(true);
    // Called directly because setChecked emits nothing when the button is already checked, and
    // because the radio signals are not yet connected on the first fill.
    OnDuration();

    // Cleared first so that a second fill does not add a second root. Without a scope tree the
    // widget stays empty, and CheckedTree then returns a default node.
    m_ui->treeScope->clear();
    if (m_editor.HasScopeTree()) {
        const VkUScopeNode& tree = m_editor.GetScopeTree();
        auto* root = new QTreeWidgetItem(m_ui->treeScope, QStringList(ToQ(tree.label)));
        root->setData(0, kIDRole, QVariant::fromValue<qlonglong>(0));
        root->setData(0, kLevelRole, 0);
        root->setFlags(root->flags() | Qt::ItemIsUserCheckable);
        root->setCheckState(0, tree.checked ? Qt::Checked : Qt::Unchecked);
        AddItems(root, tree, 0);
        root->setExpanded(true);
    }
}

// Enables just the inputs that belong to the chosen duration; with Indefinite chosen, both dates
// and the count are disabled. Their contents are kept, so switching back shows them again.
void CVkUHoldDlg::OnDuration() {
    const bool range = m_ui->radioDateRange->isChecked(), count = m_ui->radioCount->isChecked();
    m_ui->dateStart->setEnabled(range);
    m_ui->dateEnd->setEnabled(range);
    m_ui->editCount->setEnabled(count);
}

VkUScopeNode CVkUHoldDlg::CheckedTree() const {
    VkUScopeNode root;
    if (m_ui->treeScope->topLevelItemCount() > 0) ReadChecks(m_ui->treeScope->topLevelItem(0), root);
    return root;
}

// Returning without calling QDialog::accept keeps the dialog open, which is how a bad count and a
// refused save leave the user in place.
void CVkUHoldDlg::accept() {
    VkUHoldValues values;
    const VkUHoldValues& initial = m_editor.GetInitialValues();
    // A description left as it showed keeps its stored form (CR LF).
    values.description = m_editor.GetMode() == VK_MODE_EDIT && m_shown.AsLoaded("description")
                             ? initial.description
                             : ToC(m_ui->editDescription->toPlainText());
    values.duration = m_ui->radioIndefinite->isChecked() ? VK_HOLD_INDEFINITE
                      : m_ui->radioCount->isChecked()    ? VK_HOLD_COUNT
                                                         : VK_HOLD_DATE_RANGE;
    // The pickers choose the days: a stored range keeps its moment where a
    // picker still shows its day; any other day runs from its start or to
    // its end.
    const bool storedRange = m_editor.GetMode() == VK_MODE_EDIT && initial.duration == VK_HOLD_DATE_RANGE;
    // A null date stands for "no stored moment". It is passed when adding, and when editing a hold
    // that was not a date range before, so that only the days in the pickers count.
    const COleDateTime none = COleDateTime::WithStatus(COleDateTime::null);
    values.startDate = HoldRangeStart(storedRange ? initial.startDate : none, vku::DayOf(m_ui->dateStart->date()));
    values.endDate = HoldRangeEnd(storedRange ? initial.endDate : none, vku::DayOf(m_ui->dateEnd->date()));
    // The count box is read only when Count is chosen, so leftover text there cannot block another
    // duration. An empty box, "2.5" or a number too large for a long fails the conversion; a
    // negative number passes this check.
    if (values.duration == VK_HOLD_COUNT) {
        bool ok = false;
        values.count = m_ui->editCount->text().trimmed().toLong(&ok);
        if (!ok) {
            AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
            m_ui->editCount->setFocus();
            return;
        }
    }
    // The ticks are read from the widget here, at the time of saving, so no other state has to
    // follow the user's clicks.
    if (!m_editor.Save(values, CVkUHoldEditor::FindScope(CheckedTree()))) {
        // The database's refusal in a message box; the dialog keeps what
        // the user entered.
        if (m_editor.IsLastErrorFromDatabase()) {
            VkShowDatabaseFailure("The hold could not be saved:", m_editor.GetLastError());
            // Only a stale refusal replaces the user's entries, with the hold as read again; after
            // other database failures they stay for another try.
            if (m_editor.IsLastErrorStale()) ReadAgain();
            return;
        }
        QString text = ToQ(m_editor.GetLastError());
        // The editor's message may separate its lines with CR LF, while Qt text uses a plain line
        // feed; trimming then drops a break left at the end.
        text.replace("\r\n", "\n");
        CBalloonTip::Launch("Validation Errors", text.trimmed(), m_ui->treeScope, CBalloonTip::Error, 3000);
        m_ui->treeScope->setFocus();
        return;
    }
    // Reached only after a successful save. The Accepted result makes the list page reload, and
    // GetHoldID then gives it the hold to select.
    QDialog::accept();
}

void CVkUHoldDlg::ReadAgain() {
    // Deleted: nothing is left to edit.
    if (m_editor.Load() && !m_editor.IsFound()) {
        // Both conditions are needed: a failed Load does not prove that the hold is gone. Since
        // reject gives the same result as Cancel, this flag is what tells the caller to reload its
        // list.
        m_bRowGone = true;
        reject();
        return;
    }
    ShowValues();
}

CMaskEditCtrl* CVkUHoldDlg::IDEdit() const { return m_ui->editID; }
QLineEdit* CVkUHoldDlg::NameEdit() const { return m_ui->editName; }
QPlainTextEdit* CVkUHoldDlg::DescriptionEdit() const { return m_ui->editDescription; }
QRadioButton* CVkUHoldDlg::IndefiniteRadio() const { return m_ui->radioIndefinite; }
QRadioButton* CVkUHoldDlg::DateRangeRadio() const { return m_ui->radioDateRange; }
QRadioButton* CVkUHoldDlg::CountRadio() const { return m_ui->radioCount; }
QDateEdit* CVkUHoldDlg::StartDateEdit() const { return m_ui->dateStart; }
QDateEdit* CVkUHoldDlg::EndDateEdit() const { return m_ui->dateEnd; }
QLineEdit* CVkUHoldDlg::CountEdit() const { return m_ui->editCount; }
QTreeWidget* CVkUHoldDlg::ScopeTree() const { return m_ui->treeScope; }

// Searches depth first from each top-level item and returns the first match, or nullptr when the
// tree is empty or holds no such pair.
QTreeWidgetItem* CVkUHoldDlg::ScopeItem(int nLevel, long lID) const {
    // A std::function, because the lambda has to call itself by name.
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
        if (item->data(0, kLevelRole).toInt() == nLevel && item->data(0, kIDRole).toLongLong() == lID) return item;
        for (int i = 0; i < item->childCount(); ++i)
            if (QTreeWidgetItem* found = find(item->child(i))) return found;
        return nullptr;
    };
    for (int i = 0; i < m_ui->treeScope->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = find(m_ui->treeScope->topLevelItem(i))) return found;
    return nullptr;
}
