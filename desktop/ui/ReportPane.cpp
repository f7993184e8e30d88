/*
 * Gives the report panes their refusal balloon and the closing step of a run. ReportOutcome takes
 * the cases in a fixed order: failures, previews to open, a run that produced nothing, and last
 * the closing message. Previews go through one opener shared by the panes, which SetPreviewOpener
 * replaces and SetOpenPreviewsInViewer turns off.
 */
#include "desktop/ui/ReportPane.h"

#include "uikit/BalloonTip.h"
#include "platform/Notice.h"
#include "platform/Shell.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace {

// When false, a run with previews skips the viewer and gets the closing message instead.
bool s_openPreviews = true;

// The desktop's opener reports a start even when no program takes PDF
// files, and then shows nothing: such a desktop is asked first.
bool OpenInDesktopViewer(const CString& strPdf) {
    return HasDesktopApplicationFor("application/pdf") && QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(strPdf)));
}

CReportPane::CPreviewOpener& Opener() {
    // Returned by reference, so SetPreviewOpener can assign to it.
    static CReportPane::CPreviewOpener opener = OpenInDesktopViewer;
    return opener;
}

} // namespace

CReportPane::CReportPane(QWidget* parent) : QWidget(parent) {}

void CReportPane::SetOpenPreviewsInViewer(bool bOpen) { s_openPreviews = bOpen; }

void CReportPane::SetPreviewOpener(CPreviewOpener opener) {
    // An empty function is replaced by the desktop's opener, so Opener() can be called without a
    // test.
    Opener() = opener ? std::move(opener) : CPreviewOpener(OpenInDesktopViewer);
}

void CReportPane::ShowRefusal(QWidget* control, const CString& strTitle, int nTimeoutMs) {
    CBalloonTip::Launch(ToQ(strTitle), QString(), control, CBalloonTip::Error, nTimeoutMs,
                        CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::CloseOnMouseMove |
                            CBalloonTip::NoFadeOut);
    if (control) control->setFocus();
}

void CReportPane::ReportOutcome(const CReportRun& run, const CString& strDone) {
    // Failures end the method here, so a run that failed in part opens none of its previews.
    if (run.Failures().GetSize() > 0) {
        AfxMessageBox(run.Outcome(strDone), MB_OK | MB_ICONERROR);
        return;
    }
    if (run.PreviewCount() > 0 && s_openPreviews) {
        // Previews written as PDF open in the desktop's viewer.
        const CStringArray pdfs = run.PdfFiles();
        // Only the files that did not open are named: with two previews and one failure, the
        // message lists that one. When all open, nothing is said and strDone goes unused.
        CStringArray unopened;
        for (int i = 0; i < pdfs.GetSize(); ++i)
            if (!Opener()(pdfs.GetAt(i))) unopened.Add(pdfs.GetAt(i));
        if (unopened.GetSize() > 0) {
            // Without a viewer the preview is still there: say where.
            CString text = "No program could show the print preview. It was saved as:";
            for (int i = 0; i < unopened.GetSize(); ++i) text += "\n" + unopened.GetAt(i);
            AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        }
        return;
    }
    if (run.PrintedCount() == 0 && run.PreviewCount() == 0) {
        AfxMessageBox(run.Outcome(strDone), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const bool pdf = run.PdfFiles().GetSize() > 0;
    if (!strDone.IsEmpty() || pdf) AfxMessageBox(run.Outcome(strDone).Trim(), MB_OK | MB_ICONINFORMATION);
}
