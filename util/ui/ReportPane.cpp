/*
 * Gives report pages their common feedback: a balloon at the control that caused a refusal, and
 * one closing step after a run that shows errors, opens previews or reports what was done.
 */
#include "ReportPane.h"

#include "BalloonTip.h"
#include "Notice.h"
#include "ReportRun.h"
#include "VkUQtText.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace {

// Shared by every pane in the process, so SetOpenPreviewsInViewer changes the behaviour of them
// all.
bool s_openPreviews = true;

} // namespace

CReportPane::CReportPane(QWidget* parent) : QWidget(parent) {}

void CReportPane::SetOpenPreviewsInViewer(bool bOpen) { s_openPreviews = bOpen; }

void CReportPane::ShowRefusal(QWidget* control, const CString& strTitle, int nTimeoutMs) {
    CBalloonTip::Launch(ToQ(strTitle), QString(), control, CBalloonTip::Error, nTimeoutMs,
                        CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::CloseOnMouseMove |
                            CBalloonTip::NoFadeOut);
    if (control) control->setFocus();
}

// The order of the checks matters: failures come first, so a run with even one failure shows the
// error box and opens no preview.
void CReportPane::ReportOutcome(const CReportRun& run, const CString& strDone) {
    if (run.Failures().GetSize() > 0) {
        AfxMessageBox(run.Outcome(strDone), MB_OK | MB_ICONERROR);
        return;
    }
    if (run.PreviewCount() > 0 && s_openPreviews) {
        // Previews written as PDF open in the desktop's viewer.
        const CStringArray pdfs = run.PdfFiles();
        for (int i = 0; i < pdfs.GetSize(); ++i) QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(pdfs.GetAt(i))));
        return;
    }
    if (run.PrintedCount() == 0 && run.PreviewCount() == 0) {
        AfxMessageBox(run.Outcome(strDone), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const bool pdf = run.PdfFiles().GetSize() > 0;
    // Reached after printing, or after previews with the viewer switched off. A run that printed 2
    // reports with an empty strDone and no PDF files ends silently.
    if (!strDone.IsEmpty() || pdf) AfxMessageBox(run.Outcome(strDone).Trim(), MB_OK | MB_ICONINFORMATION);
}
