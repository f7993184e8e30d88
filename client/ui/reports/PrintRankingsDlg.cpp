/*
 * Offers the leagues of the current sport in a combo box and prints the team rankings of the one
 * chosen. FillLeagues stores each league's id as item data, and OnOK reads it back from the
 * current item, so nothing can be printed until the list has been filled and a league picked.
 */
#include "client/ui/reports/PrintRankingsDlg.h"

#include "ui_PrintRankingsDlg.h"

#include "client/core/shell/ClientState.h"
#include "platform/Notice.h"
#include "platform/OleDateTime.h"
#include "client/core/reports/RankingsReport.h"
#include "desktop/core/ReportRun.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"

CPrintRankingsDlg::CPrintRankingsDlg(QWidget* parent) : CReportPane(parent), m_ui(new Ui::CPrintRankingsDlg) {
    m_ui->setupUi(this);
    connect(m_ui->buttonPrint, &QPushButton::clicked, this, &CPrintRankingsDlg::OnOK);
    connect(m_ui->buttonClear, &QPushButton::clicked, this, &CPrintRankingsDlg::OnCancel);
}

// Defaulted here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
CPrintRankingsDlg::~CPrintRankingsDlg() = default;

QComboBox* CPrintRankingsDlg::LeagueList() const { return m_ui->comboLeague; }

void CPrintRankingsDlg::FillLeagues() {
    QComboBox* list = m_ui->comboLeague;
    list->clear();
    std::vector<CIdEntry> entries;
    CString error;
    if (!CRankingsReport::LoadLeagueChoices(g_lSportID, entries, error))
        AfxMessageBox("The leagues could not be read: " + error, MB_OK | MB_ICONERROR);
    for (const CIdEntry& e : entries) list->addItem(ToQ(e.text), QVariant::fromValue(e.id));
    // The first item added to an empty combo box becomes current; resetting the index makes the
    // user choose.
    list->setCurrentIndex(-1);
}

void CPrintRankingsDlg::OnOK() {
    QComboBox* list = m_ui->comboLeague;
    if (list->currentIndex() < 0) {
        ShowRefusal(list, "No league selected.", 4000);
        return;
    }
    // Read as long, the type FillLeagues stored.
    const long lLeagueID = list->currentData().value<long>();
    CReportRun run("Team Rankings");
    bool opened = false;
    {
        WaitCursor wait;
        CRankingsReport report;
        opened = report.Run(run, g_lSportID, g_strSportName, lLeagueID, COleDateTime::GetCurrentTime());
    }
    if (!opened) {
        AfxMessageBox(run.GetLastError(), MB_OK | MB_ICONERROR);
        return;
    }
    ReportOutcome(run, CString());
}

// The list keeps its entries; only the selection goes.
void CPrintRankingsDlg::OnCancel() { m_ui->comboLeague->setCurrentIndex(-1); }
