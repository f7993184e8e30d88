/*
 * Shows a fixed set of 0/1 options and saves them through COptionFlags. Options are known by their
 * index alone: the flag arrays, m_groups and m_boxes all follow the order of
 * COptionFlags::Names(). Loading fills m_loaded and the controls together; a save passes m_loaded
 * along with the present flags, so changes can be told from what was read.
 */
#include "server/ui/settings/OptionsDlg.h"

#include <QtWidgets/QButtonGroup>

#include "uikit/BalloonTip.h"
#include "platform/Notice.h"
#include "desktop/ui/EditDialogSupport.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_OptionsDlg.h"

COptionsDlg::COptionsDlg(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::COptionsDlg>()) {
    m_ui->setupUi(this);
    // In the order of COptionFlags::Names(): a pair's first button is 0.
    const auto pair = [this](QAbstractButton* zero, QAbstractButton* one) {
        auto* group = new QButtonGroup(this);
        group->addButton(zero, 0);
        group->addButton(one, 1);
        return group;
    };
    // Each index has a group here or a box in m_boxes, never both and never neither; the other
    // methods take the box whenever the group is nullptr. Options 3 and 4 are the boxes.
    m_groups = {pair(m_ui->radioPublishAlways, m_ui->radioPublishButton),
                pair(m_ui->radioTransferNo, m_ui->radioTransferYes),
                pair(m_ui->radioRemoveNo, m_ui->radioRemoveYes),
                nullptr,
                nullptr,
                pair(m_ui->radioSortGameSets, m_ui->radioSortDates)};
    m_boxes = {nullptr, nullptr, nullptr, m_ui->checkWizardPopup, m_ui->checkPrintDash, nullptr};
    connect(m_ui->buttonSave, &QPushButton::clicked, this, &COptionsDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &COptionsDlg::OnCancel);
    OnInitDialog();
}

COptionsDlg::~COptionsDlg() = default;

QAbstractButton* COptionsDlg::Control(int nOption, int nValue) const {
    return m_groups[nOption] ? m_groups[nOption]->button(nValue) : m_boxes[nOption];
}
QPushButton* COptionsDlg::SaveButton() const { return m_ui->buttonSave; }
QPushButton* COptionsDlg::CancelButton() const { return m_ui->buttonCancel; }

// A pair's flag serves as the button id, so it has to be 0 or 1; a box is ticked for 1 only.
void COptionsDlg::ShowFlags(const std::array<int, COptionFlags::kCount>& flags) {
    for (int i = 0; i < COptionFlags::kCount; ++i) {
        if (m_groups[i])
            m_groups[i]->button(flags[i])->setChecked(true);
        else
            m_boxes[i]->setChecked(flags[i] == 1);
    }
}

std::array<int, COptionFlags::kCount> COptionsDlg::Flags() const {
    std::array<int, COptionFlags::kCount> flags{};
    // A pair with no button chosen has checkedId -1 and counts as 0.
    for (int i = 0; i < COptionFlags::kCount; ++i)
        flags[i] = m_groups[i] ? (m_groups[i]->checkedId() == 1 ? 1 : 0) : (m_boxes[i]->isChecked() ? 1 : 0);
    return flags;
}

void COptionsDlg::OnInitDialog() {
    std::array<int, COptionFlags::kCount> flags{};
    CString error;
    // After a failed load the pane still shows the flags, which start as zeros.
    if (!COptionFlags::Load(flags, error)) AfxMessageBox(error, MB_OK | MB_ICONSTOP);
    m_loaded = flags;
    ShowFlags(flags);
}

void COptionsDlg::OnCancel() { OnInitDialog(); }

void COptionsDlg::OnOK() {
    CString error;
    bool fromDatabase = false, stale = false;
    // A successful save gives no message, and the controls already show the saved values.
    if (COptionFlags::Save(m_loaded, Flags(), error, &fromDatabase, &stale)) return;
    VkShowSaveRefusal(error, fromDatabase, m_ui->buttonSave);
    // Another user's change: the options as now stored, to change again.
    if (stale) OnInitDialog();
}
