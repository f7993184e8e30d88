// The captain list pane: term, sport, league, sub-league and division
// chosen through cascading lists (" <All>" in a lower list takes every
// entry of its level), a sort order, "Print" (the captain list of the
// selection, CCaptainListReport) and "Clear". Neither button closes the
// pane.
#pragma once

#include <memory>
#include <vector>

#include "server/core/reports/CaptainListReport.h"
#include "desktop/ui/ReportPane.h"

namespace Ui {
class CCaptainListDlg;
}
class QComboBox;
class QPushButton;

class CCaptainListDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CCaptainListDlg(QWidget* parent = nullptr);
    ~CCaptainListDlg() override;

    QComboBox* TermCombo() const;
    QComboBox* SportCombo() const;
    QComboBox* LeagueCombo() const;
    QComboBox* SubLeagueCombo() const;
    QComboBox* DivisionCombo() const;
    QComboBox* SortByCombo() const;
    QPushButton* PrintButton() const;
    QPushButton* ClearButton() const;

    // The selection of the lists as the report takes it.
    CCaptainListSelection Selection() const;

public slots:
    // Empties the term and sport lists and refills the terms (the main
    // view calls it after a term was added, renamed or deleted).
    void LoadTerms();
    void OnSelChangeTerm();
    void OnSelChangeSport();
    void OnSelChangeLeague();
    void OnSelChangeSubLeague();
    void OnOK();
    void OnCancel();

private:
    static void Fill(QComboBox* combo, std::vector<CIdEntry> entries, bool bAll);
    static long SelectedID(const QComboBox* combo);
    static void Empty(QComboBox* combo);
    void FillDivisions();

    std::unique_ptr<Ui::CCaptainListDlg> m_ui;
};
