// The "League Play" page of the user maintenance dialog: the desktop program's league play rights.
#pragma once

#include <memory>

#include "server/ui/users/UserRightsPageWidget.h"

namespace Ui {
class CUserLeaguePlayPage;
}

class CUserLeaguePlayPage : public CUserRightsPageWidget {
    Q_OBJECT
public:
    explicit CUserLeaguePlayPage(QWidget* parent = nullptr);
    ~CUserLeaguePlayPage() override;

private:
    std::unique_ptr<Ui::CUserLeaguePlayPage> m_ui;
};
