// The base of the report panes of both desktop programs (the desktop
// program's "Print Utilities", the administration program's captain list
// and game report): a pane picks what to print, and its main button runs
// the report through a CReportRun. The
// base gives the shared behaviour: the refusal balloon at a control, the
// closing message of a run, the wait cursor, and the PDF viewer for
// previews written as PDF.
#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include "platform/CString.h"

#include <functional>

class CReportRun;

class CReportPane : public QWidget {
    Q_OBJECT
public:
    explicit CReportPane(QWidget* parent = nullptr);

    // Refills the pane's lists from the current term and sport: the form
    // view calls it after the term or sport changed and after leagues,
    // days of play, divisions or brackets were edited.
    virtual void FillLists() {}

    // Tests keep previews written as PDF out of the desktop's viewer.
    static void SetOpenPreviewsInViewer(bool bOpen);
    // What opens a preview's PDF file in a viewer, true when one showed it
    // (the desktop's viewer; tests put their own; nullptr: the desktop's).
    using CPreviewOpener = std::function<bool(const CString& strPdf)>;
    static void SetPreviewOpener(CPreviewOpener opener);

signals:
    // The pane had the web-site generator write a page that the form view
    // shows beside it (the daily schedule, the game of the day).
    void previewWritten();

protected:
    // How long most panes show a refusal.
    static constexpr int kBalloonMs = 3000;
    // A refusal: a balloon at the centre of the control whose title is the
    // message (no text, error icon, closing on a key press or a mouse
    // move), and the focus to the control.
    void ShowRefusal(QWidget* control, const CString& strTitle, int nTimeoutMs);
    // Tells the user how the run ended (CReportRun::Outcome): the failures
    // with an error icon, else strDone when something printed (strDone
    // empty: no message unless the pages went to PDF). Opens the PDF
    // files of previews in the desktop's viewer; a file that no viewer
    // opens is named in a message.
    static void ReportOutcome(const CReportRun& run, const CString& strDone);
};
