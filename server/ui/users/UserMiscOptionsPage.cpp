/*
 * Sets up the Misc. Options form before Bind, which expects every box of the layout.
 */
#include "server/ui/users/UserMiscOptionsPage.h"

#include "ui_UserMiscOptionsPage.h"

CUserMiscOptionsPage::CUserMiscOptionsPage(QWidget* parent)
    : CUserRightsPageWidget(EUserRightsPage::MiscOptions, parent), m_ui(std::make_unique<Ui::CUserMiscOptionsPage>()) {
    m_ui->setupUi(this);
    Bind();
}

CUserMiscOptionsPage::~CUserMiscOptionsPage() = default;
