/*
 * Saves the master colours through the settings object it is given, copies the row to
 * g_WebSettings only after success, and builds the preview page's path.
 */
#include "server/core/settings/ColorSchemeSave.h"

#include "server/core/shell/ServerState.h"

CString CColorSchemeSave::PreviewPath() { return g_strProgramFolder + "/previews/preview.html"; }

bool CColorSchemeSave::Save(CWebColorSettings& settings, const CQBWebSettingColor& colors, bool bApplyAll,
                            CString& strError) {
    if (!settings.SaveMaster(colors, bApplyAll, strError)) return false;
    g_WebSettings.ColourRow() = settings.m_rowColors;
    return true;
}
