/*
 * Connects a form's check boxes to a CUserRightsPage, which decides what is ticked and enabled.
 * Each load, opening or click changes that state first, and Show then copies it to every box.
 * m_boxes follows the order of the layout's boxes, so one index serves both.
 */
#include "server/ui/users/UserRightsPageWidget.h"

#include <QtWidgets/QCheckBox>

CUserRightsPageWidget::CUserRightsPageWidget(EUserRightsPage page, QWidget* parent) : QWidget(parent), m_state(page) {}

void CUserRightsPageWidget::Bind() {
    const auto& boxes = m_state.GetLayout().boxes;
    m_boxes.clear();
    for (int i = 0; i < int(boxes.size()); ++i) {
        const QString name = boxes[i].column ? QString("check_") + boxes[i].column : QString("checkSelectAll");
        QCheckBox* box = findChild<QCheckBox*>(name);
        Q_ASSERT(box);
        m_boxes.push_back(box);
        // Uses clicked, which setChecked does not emit, so Show can set the boxes without coming
        // back here.
        connect(box, &QCheckBox::clicked, this, [this, i](bool checked) { OnClicked(i, checked); });
    }
    Show();
}

QCheckBox* CUserRightsPageWidget::Box(const char* column) const {
    const int i = m_state.Find(column);
    return i < 0 ? nullptr : m_boxes[i];
}

void CUserRightsPageWidget::LoadRights(const CQBDesktopUserOption& rights) {
    m_state.Load(rights);
    m_bOpened = false;
    Show();
}

void CUserRightsPageWidget::OpenPage() {
    if (m_bOpened) return;
    m_bOpened = true;
    m_state.Open();
    Show();
}

void CUserRightsPageWidget::OnClicked(int box, bool checked) {
    m_state.Click(box, checked);
    Show();
}

void CUserRightsPageWidget::Show() {
    for (int i = 0; i < int(m_boxes.size()); ++i) {
        m_boxes[i]->setChecked(m_state.IsChecked(i));
        m_boxes[i]->setEnabled(m_state.IsEnabled(i));
    }
}
