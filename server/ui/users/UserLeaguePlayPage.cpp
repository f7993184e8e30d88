/*
 * Sets up the League Play form, then binds its check boxes to the rights page's state.
 */
#include "server/ui/users/UserLeaguePlayPage.h"

#include "ui_UserLeaguePlayPage.h"

CUserLeaguePlayPage::CUserLeaguePlayPage(QWidget* parent)
    : CUserRightsPageWidget(EUserRightsPage::LeaguePlay, parent), m_ui(std::make_unique<Ui::CUserLeaguePlayPage>()) {
    m_ui->setupUi(this);
    Bind();
}

CUserLeaguePlayPage::~CUserLeaguePlayPage() = default;
