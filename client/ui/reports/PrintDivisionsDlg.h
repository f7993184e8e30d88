// CPrintDivisionsDlg: the division report pane. The user picks the
// divisions to print (all of the current sport, those of a day of play,
// those of a league with its sub-leagues, or one) and whether the standings
// are printed and the schedule always in the long layout; Print prints them
// all in one report run, Print Preview shows a single division.
#pragma once

#include "client/core/reports/DivisionReport.h"
#include "desktop/ui/ReportPane.h"

#include <memory>

namespace Ui {
class CPrintDivisionsDlg;
}
class QComboBox;

class CPrintDivisionsDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintDivisionsDlg(QWidget* parent = nullptr);
    ~CPrintDivisionsDlg() override;

    // The leagues and the days of play of the current sport.
    void FillLists() override;
    // Both league lists (a league followed by its sub-leagues as
    // "league :: sub-league"); the division list is emptied.
    void FillLeagues();
    void FillDaysOfPlay();

public slots:
    // Print: the chosen divisions, one report run for them all.
    void OnOK();
    // Clear: the lists refilled, nothing chosen, the options as at start.
    void OnCancel();
    void OnPrintPreview();
    void OnSelection();
    void OnSelchangeDivisionLeague();
    void OnPrintStandings();

private:
    // Prints (or previews) the divisions of the choice in one report run.
    void Run(CDivisionChoice choice, long lID, bool bPreview);
    // Puts the choices as at start: all divisions, standings printed.
    void ResetChoices();
    // The id of the entry chosen in the list, -1 when none is.
    static long ChosenID(QComboBox* combo);

    std::unique_ptr<Ui::CPrintDivisionsDlg> m_ui;
};
