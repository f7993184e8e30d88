// The member-number field of the member windows: a masked edit with the
// display style and mask of the stored member-number options, and the
// number typed into it in the form the member database stores (with the
// mask's literals when the options save them, else the characters alone).
#pragma once

#include "uikit/MaskEditCtrl.h"
#include "platform/Notice.h"
#include "part/data/VkPMemberNumberOptions.h"
#include "desktop/ui/VkUQtText.h"

// Reads the options on pOptionsDatabase (the database that holds the options
// table; null: a connection of its own) and sets the field up with them. A
// read that fails is shown and the defaults are used.
inline CVkPMemberNumberOptions VkSetUpMemberNumberField(CMaskEditCtrl* pField, CDatabase* pOptionsDatabase) {
    CVkPMemberNumberOptions options;
    CString error;
    if (!options.Load(error, pOptionsDatabase)) AfxMessageBox(error, MB_OK | MB_ICONSTOP);
    pField->SetDisplayStyle(options.m_nDisplayStyle);
    pField->SetMask(ToQ(options.m_strMask));
    return options;
}

// The typed number (or its beginning) as stored.
inline CString VkMemberNumberText(const CMaskEditCtrl* pField, const CVkPMemberNumberOptions& options) {
    return ToC(options.m_bSaveMask ? pField->FormattedText() : pField->UnformattedValue());
}
