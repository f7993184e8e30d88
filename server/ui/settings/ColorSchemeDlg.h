// The pane of the explorer node "Color Scheme": the thirteen master colours
// of the site's pages, the default of every sport without colours of its
// own. It is the desktop program's colour pane (fields, picker, preview)
// with the administration program's save: OK saves the master colours (with
// "Apply to all sports" every sport's colours too), writes the preview and
// says so; Cancel shows the master colours of g_WebSettings again. The
// preview goes to previews/preview.html of the program folder;
// previewWritten tells the view to show it.
#pragma once

#include "desktop/ui/WebColorSettingsDlg.h"

class CColorSchemeDlg : public CWebColorSettingsDlg {
    Q_OBJECT
public:
    explicit CColorSchemeDlg(QWidget* parent = nullptr);

    // The master colours of g_WebSettings into the fields (also at
    // construction).
    void OnInitDialog();

protected:
    bool SaveColors(const CQBWebSettingColor& colors, bool bApplyAll, CString& strError) override;
    void ColorsSaved() override;
};
