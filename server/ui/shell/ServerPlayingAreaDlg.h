// The playing-area dialog as the administration program opens it: the
// shared dialog, with the mode under the name its callers use (m_nEditMode:
// 0 add, 1 edit).
#pragma once

#include "desktop/ui/PlayingAreaDlg.h"

class CServerPlayingAreaDlg : public CPlayingAreaDlg {
    Q_OBJECT
public:
    explicit CServerPlayingAreaDlg(QWidget* parent = nullptr) : CPlayingAreaDlg(parent) {}

    long& m_nEditMode = m_nMode;
};
