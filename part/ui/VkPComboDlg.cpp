/*
 * Offers one list of entries, or two where the second depends on the entry chosen in the first.
 * The first show fills the primary list from the choices object, and each change of the primary
 * entry refills the secondary one by its id. Ids travel as item data from the choices through the
 * lists to the result members, which OK sets. The choices have to be set before the first show,
 * since a later show does not load again.
 */
#include "part/ui/VkPComboDlg.h"

#include <QtWidgets/QComboBox>

#include "platform/Notice.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkPComboDlg.h"

namespace {
void Fill(QComboBox* list, const std::vector<CPickOneEntry>& entries) {
    for (const CPickOneEntry& e : entries) list->addItem(ToQ(e.text), QVariant::fromValue<qlonglong>(e.id));
}
}  // namespace

CVkPComboDlg::CVkPComboDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CVkPComboDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CVkPComboDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkPComboDlg::reject);
    connect(m_ui->comboPrimary, &QComboBox::currentIndexChanged, this, &CVkPComboDlg::OnSelchangeVkpCombo);
}

CVkPComboDlg::~CVkPComboDlg() = default;

QComboBox* CVkPComboDlg::PrimaryList() const { return m_ui->comboPrimary; }
QComboBox* CVkPComboDlg::SecondaryList() const { return m_ui->comboSecondary; }

void CVkPComboDlg::showEvent(QShowEvent* event) {
    if (!m_bInitialised) OnInitDialog();
    QDialog::showEvent(event);
}

void CVkPComboDlg::ReportError() {
    const CString error = m_pChoices->GetLastError();
    if (!error.IsEmpty()) AfxMessageBox(error, MB_OK | MB_ICONERROR);
}

void CVkPComboDlg::OnInitDialog() {
    m_bInitialised = true;
    if (!m_strPrompt.IsEmpty()) m_ui->labelPrompt->setText(ToQ(m_strPrompt));
    m_ui->comboSecondary->setVisible(m_pChoices && m_pChoices->HasSecondary());
    if (!m_pChoices) return;
    std::vector<CPickOneEntry> entries;
    if (!m_pChoices->Primary(entries)) ReportError();
    // Filling the first list selects its first entry, which fills the second.
    const QSignalBlocker block(m_ui->comboPrimary);
    m_ui->comboPrimary->clear();
    Fill(m_ui->comboPrimary, entries);
    m_ui->comboPrimary->setCurrentIndex(entries.empty() ? -1 : 0);
    // The primary list's signals are blocked up to the end of this method, so this call is what
    // loads the secondary list, once.
    OnSelchangeVkpCombo();
}

void CVkPComboDlg::OnSelchangeVkpCombo() {
    QComboBox* secondary = m_ui->comboSecondary;
    secondary->clear();
    // The list is already cleared here, so without a primary selection it stays empty instead of
    // keeping the entries of the former one.
    if (!m_pChoices || !m_pChoices->HasSecondary() || m_ui->comboPrimary->currentIndex() < 0) return;
    std::vector<CPickOneEntry> entries;
    if (!m_pChoices->Secondary(static_cast<long>(m_ui->comboPrimary->currentData().toLongLong()), entries))
        ReportError();
    Fill(secondary, entries);
    if (m_pChoices->AddNone()) secondary->addItem("<none>", QVariant::fromValue<qlonglong>(0));
    secondary->setCurrentIndex(secondary->count() > 0 ? 0 : -1);
}

void CVkPComboDlg::OnOK() {
    auto take = [](QComboBox* list, CString& text, long& id) {
        const bool selected = list->currentIndex() >= 0;
        text = selected ? ToC(list->currentText()) : CString();
        id = selected ? static_cast<long>(list->currentData().toLongLong()) : -1;
    };
    take(m_ui->comboPrimary, m_strSelected, m_nSelectedID);
    take(m_ui->comboSecondary, m_strSecondarySelected, m_nSecondarySelectedID);
    accept();
}
