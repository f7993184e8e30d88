// The "Maintenance" page of the user maintenance dialog: the desktop program's maintenance rights.
#pragma once

#include <memory>

#include "server/ui/users/UserRightsPageWidget.h"

namespace Ui {
class CUserMaintPage;
}

class CUserMaintPage : public CUserRightsPageWidget {
    Q_OBJECT
public:
    explicit CUserMaintPage(QWidget* parent = nullptr);
    ~CUserMaintPage() override;

private:
    std::unique_ptr<Ui::CUserMaintPage> m_ui;
};
