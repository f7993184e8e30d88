// The "Misc. Options" page of the user maintenance dialog: the desktop program's printing and web page rights.
#pragma once

#include <memory>

#include "server/ui/users/UserRightsPageWidget.h"

namespace Ui {
class CUserMiscOptionsPage;
}

class CUserMiscOptionsPage : public CUserRightsPageWidget {
    Q_OBJECT
public:
    explicit CUserMiscOptionsPage(QWidget* parent = nullptr);
    ~CUserMiscOptionsPage() override;

private:
    std::unique_ptr<Ui::CUserMiscOptionsPage> m_ui;
};
