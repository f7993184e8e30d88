// Notices of the code below the windows shown as the desktop shows them:
// message boxes and balloon tips.
#pragma once

#include "platform/Notice.h"

class CQtNoticeSink : public CNoticeSink {
public:
    int MessageBox(const CString& text, const CString& caption, UINT type) override;
    void Balloon(const CString& title, const CString& text, UINT icon, int ms) override;
};
