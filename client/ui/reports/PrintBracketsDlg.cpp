/*
 * Offers the current sport's brackets in a list and prints the chosen entry through a single
 * report run. FillBrackets rebuilds the list with nothing chosen, OnOK refuses until there is a
 * choice, and OnCancel chooses the first entry, which stands for all brackets. Return and Escape
 * act as the Print and Clear buttons. The sport is read from g_lSportID both when filling and when
 * printing, so the list has to be refilled when the sport changes.
 */
#include "client/ui/reports/PrintBracketsDlg.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include "client/core/reports/BracketReport.h"
#include "client/core/shell/ClientState.h"
#include "platform/Notice.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_PrintBracketsDlg.h"

CPrintBracketsDlg::CPrintBracketsDlg(QWidget* parent)
    : CReportPane(parent), m_ui(std::make_unique<Ui::CPrintBracketsDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonPrint, &QPushButton::clicked, this, &CPrintBracketsDlg::OnOK);
    connect(m_ui->buttonClear, &QPushButton::clicked, this, &CPrintBracketsDlg::OnCancel);
    FillBrackets();
}

CPrintBracketsDlg::~CPrintBracketsDlg() = default;

QComboBox* CPrintBracketsDlg::BracketList() const { return m_ui->comboBracket; }
QPushButton* CPrintBracketsDlg::PrintButton() const { return m_ui->buttonPrint; }
QPushButton* CPrintBracketsDlg::ClearButton() const { return m_ui->buttonClear; }

void CPrintBracketsDlg::FillBrackets() {
    QComboBox* list = m_ui->comboBracket;
    list->clear();
    // The leading blank sorts " <All>" first.
    list->addItem(ToQ(CBracketReport::kAllBrackets));
    std::vector<CString> names;
    CString error;
    // Without a sport (an id of 0 or less) nothing is read and the list holds just the entry for
    // all brackets.
    if (g_lSportID > 0 && !CBracketReport::ListBracketNames(g_lSportID, names, error)) AfxMessageBox(error, MB_ICONERROR);
    for (const CString& name : names) list->addItem(ToQ(name));
    // A combo box makes the first item added to an empty list current by itself; this undoes it,
    // so that Print asks for a deliberate choice.
    list->setCurrentIndex(-1);
}

void CPrintBracketsDlg::OnCancel() {
    // Index 0 is the all-brackets entry, because FillBrackets adds it before the names.
    if (m_ui->comboBracket->count() > 0) m_ui->comboBracket->setCurrentIndex(0);
}

void CPrintBracketsDlg::OnOK() {
    QComboBox* list = m_ui->comboBracket;
    if (list->currentIndex() < 0) {
        ShowRefusal(list, "No Bracket selected.", 4000);
        return;
    }
    const CString choice = ToC(list->currentText());
    CReportRun run("Brackets");
    // The report keeps its failures in the run and throws nothing: the
    // wait cursor ends with it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CBracketReport report;
    report.PrintBrackets(run, g_lSportID, choice);
    run.Quit();
    QApplication::restoreOverrideCursor();
    ReportOutcome(run, CBracketReport::kFinishedText);
}

void CPrintBracketsDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    // Key_Return is the main key and Key_Enter the one on the keypad.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnOK();
        return;
    }
    CReportPane::keyPressEvent(event);
}
