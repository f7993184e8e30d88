// The "Admin" page of the user maintenance dialog: the administration program's rights.
#pragma once

#include <memory>

#include "server/ui/users/UserRightsPageWidget.h"

namespace Ui {
class CUserAdminPage;
}

class CUserAdminPage : public CUserRightsPageWidget {
    Q_OBJECT
public:
    explicit CUserAdminPage(QWidget* parent = nullptr);
    ~CUserAdminPage() override;

private:
    std::unique_ptr<Ui::CUserAdminPage> m_ui;
};
