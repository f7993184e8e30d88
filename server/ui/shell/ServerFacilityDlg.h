// The facility dialog as the administration program opens it: the shared
// dialog, with the mode under the name its callers use (m_nEditMode: 0 add,
// 1 edit), and a new facility names the site's contact (g_WebSettings) as
// its supervisor.
#pragma once

#include "desktop/ui/FacilityDlg.h"

class CServerFacilityDlg : public CFacilityDlg {
    Q_OBJECT
public:
    explicit CServerFacilityDlg(QWidget* parent = nullptr);

    long& m_nEditMode = m_nMode;
};
