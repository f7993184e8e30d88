// The "Bracket Play" page of the user maintenance dialog: the desktop program's bracket play rights.
#pragma once

#include <memory>

#include "server/ui/users/UserRightsPageWidget.h"

namespace Ui {
class CUserBracketPlayPage;
}

class CUserBracketPlayPage : public CUserRightsPageWidget {
    Q_OBJECT
public:
    explicit CUserBracketPlayPage(QWidget* parent = nullptr);
    ~CUserBracketPlayPage() override;

private:
    std::unique_ptr<Ui::CUserBracketPlayPage> m_ui;
};
