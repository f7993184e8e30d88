/*
 * Sets up the Bracket Play form, whose check boxes must exist before Bind looks them up.
 */
#include "server/ui/users/UserBracketPlayPage.h"

#include "ui_UserBracketPlayPage.h"

CUserBracketPlayPage::CUserBracketPlayPage(QWidget* parent)
    : CUserRightsPageWidget(EUserRightsPage::BracketPlay, parent), m_ui(std::make_unique<Ui::CUserBracketPlayPage>()) {
    m_ui->setupUi(this);
    Bind();
}

CUserBracketPlayPage::~CUserBracketPlayPage() = default;
