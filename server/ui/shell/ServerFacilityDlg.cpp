/*
 * Presets the supervisor name and email for new facilities from the site's contact settings.
 */
#include "server/ui/shell/ServerFacilityDlg.h"

#include "server/core/shell/ServerState.h"

CServerFacilityDlg::CServerFacilityDlg(QWidget* parent) : CFacilityDlg(parent) {
    m_strNewSupervisorName = g_WebSettings.contact_name;
    m_strNewSupervisorEmail = g_WebSettings.email_address;
}
