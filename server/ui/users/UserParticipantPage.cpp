/*
 * Sets up the Participants form, then lets Bind connect its check boxes to the page's state.
 */
#include "server/ui/users/UserParticipantPage.h"

#include "ui_UserParticipantPage.h"

CUserParticipantPage::CUserParticipantPage(QWidget* parent)
    : CUserRightsPageWidget(EUserRightsPage::Participants, parent), m_ui(std::make_unique<Ui::CUserParticipantPage>()) {
    m_ui->setupUi(this);
    Bind();
}

CUserParticipantPage::~CUserParticipantPage() = default;
