// What the colour scheme pane does to the data, without a window: the
// master colours saved (for every sport too with "Apply to all sports")
// through the colour settings both programs share, after which
// g_WebSettings holds them; and where its preview page goes.
#pragma once

#include "platform/CString.h"
#include "desktop/core/WebColorSettings.h"

class CColorSchemeSave {
public:
    // g_strProgramFolder + "/previews/preview.html".
    static CString PreviewPath();
    // settings.SaveMaster; on success g_WebSettings takes the saved master
    // row, on failure it is unchanged (strError holds the reasons).
    static bool Save(CWebColorSettings& settings, const CQBWebSettingColor& colors, bool bApplyAll,
                     CString& strError);
};
