/*
 * Sets up the Admin form first, then has Bind find the check boxes in it.
 */
#include "server/ui/users/UserAdminPage.h"

#include "ui_UserAdminPage.h"

CUserAdminPage::CUserAdminPage(QWidget* parent)
    : CUserRightsPageWidget(EUserRightsPage::Admin, parent), m_ui(std::make_unique<Ui::CUserAdminPage>()) {
    m_ui->setupUi(this);
    Bind();
}

CUserAdminPage::~CUserAdminPage() = default;
