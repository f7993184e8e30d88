// The "Participants" page of the user maintenance dialog: the desktop program's participant rights.
#pragma once

#include <memory>

#include "server/ui/users/UserRightsPageWidget.h"

namespace Ui {
class CUserParticipantPage;
}

class CUserParticipantPage : public CUserRightsPageWidget {
    Q_OBJECT
public:
    explicit CUserParticipantPage(QWidget* parent = nullptr);
    ~CUserParticipantPage() override;

private:
    std::unique_ptr<Ui::CUserParticipantPage> m_ui;
};
