/*
 * Fits the shared colour pane to the master colours: it fills the fields from g_WebSettings and
 * sends the save to CColorSchemeSave.
 */
#include "server/ui/settings/ColorSchemeDlg.h"

#include <QtWidgets/QCheckBox>

#include "server/core/settings/ColorSchemeSave.h"
#include "platform/Notice.h"
#include "server/core/shell/ServerState.h"

CColorSchemeDlg::CColorSchemeDlg(QWidget* parent)
    : CWebColorSettingsDlg([] { return CWebColorTarget{-1, CString(), CColorSchemeSave::PreviewPath()}; }, parent) {
    ApplyAllBox()->setText("Apply to all sports");
    OnInitDialog();
}

void CColorSchemeDlg::OnInitDialog() {
    // The same row goes into m_settings, which SaveColors passes on, and into the fields, so the
    // two start out equal.
    m_settings.m_rowColors = g_WebSettings.ColourRow();
    ShowColors(g_WebSettings.ColourRow());
}

bool CColorSchemeDlg::SaveColors(const CQBWebSettingColor& colors, bool bApplyAll, CString& strError) {
    return CColorSchemeSave::Save(m_settings, colors, bApplyAll, strError);
}

void CColorSchemeDlg::ColorsSaved() {
    MessageBox(nullptr, "Color Settings saved successfully.", "Save Successful", MB_OK | MB_ICONINFORMATION);
}
