/*
 * Sets up the Maintenance form and only then calls Bind, which searches its children.
 */
#include "server/ui/users/UserMaintPage.h"

#include "ui_UserMaintPage.h"

CUserMaintPage::CUserMaintPage(QWidget* parent)
    : CUserRightsPageWidget(EUserRightsPage::Maintenance, parent), m_ui(std::make_unique<Ui::CUserMaintPage>()) {
    m_ui->setupUi(this);
    Bind();
}

CUserMaintPage::~CUserMaintPage() = default;
