// The seeding dialog: names a new playoff bracket of the current sport and
// seeds it from the standings by one of six options, with eligibility rules
// and extra teams; the seed list is shown in the teams panel. OK checks the
// bracket's row and hands it with its seeds to the bracket window (through
// m_onSeeded), then closes. What is read is CSeedingLogic's; the dialog
// writes nothing.
#pragma once

#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "client/core/brackets/SeedingLogic.h"

namespace Ui {
class CSeedingDlg;
}
class CDataGridCtrl;
class CNumericEditCtrl;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CSeedingDlg : public QDialog {
    Q_OBJECT
public:
    // Grid columns.
    enum { kTeamName = 0, kRating = 1, kRanking = 2 };

    explicit CSeedingDlg(QWidget* parent = nullptr);
    ~CSeedingDlg() override;

    // Called on OK with the new bracket's row and its seeds in seed order;
    // whoever sets it opens the bracket window, which must not belong to
    // this dialog: the dialog closes right after.
    std::function<void(const CQBBracket&, const std::vector<CSeed>&)> m_onSeeded;

    // Fills the dialog (exec does it first).
    void OnInitDialog();
    int exec() override;

    // Recomputes the seed list from the current choices.
    void LoadTeams();
    // The choices the controls hold now.
    CSeedingChoices Choices() const;
    const std::vector<CSeed>& Seeds() const { return m_seeds; }
    int Total() const { return static_cast<int>(m_seeds.size()); }
    // A balloon at the Bracket Name box; with bFocusName the box then gets
    // the focus (a refused OK). The teams loaded as a choice is typed or
    // clicked leave the focus where the user is.
    void ShowError(const QString& title, const QString& text, bool bFocusName = true);

    QRadioButton* OptionButton(CSeedingOption option) const;
    CNumericEditCtrl* OptionEdit(CSeedingOption option) const;
    QCheckBox* WildCardsBox() const;
    CNumericEditCtrl* WildCardsEdit() const;
    QCheckBox* DivisionSizeBox() const;
    CNumericEditCtrl* DivisionSizeEdit() const;
    QCheckBox* SportsmanshipBox() const;
    CNumericEditCtrl* SportsmanshipEdit() const;
    QCheckBox* NoShowsBox() const;
    CNumericEditCtrl* NoShowsEdit() const;
    QCheckBox* LeagueBox() const;
    QComboBox* LeagueCombo() const;
    QCheckBox* DoubleEliminationBox() const;
    QLineEdit* NameEdit() const;
    QLineEdit* AbbreviationEdit() const;
    CDataGridCtrl* TeamsGrid() const;
    CNumericEditCtrl* TotalEdit() const;
    QPushButton* ShowTeamsButton() const;
    QPushButton* OKButton() const;
    bool TeamsShown() const { return !m_bTeamsHidden; }

public slots:
    void accept() override;
    void OnShowTeams();

private:
    CSeedingOption SelectedOption() const;
    // The enabling rules of the options, extras, rules and league list.
    void UpdateEnabling();
    void FillGrid();
    // A choice changed: the enabling, then the seed list.
    void OnChoiceChanged();

    std::unique_ptr<Ui::CSeedingDlg> m_ui;
    std::vector<CSeed> m_seeds;
    // Set while the dialog fills its controls: their changes load nothing.
    bool m_bLoading = false;
    bool m_bTeamsHidden = false;
    bool m_bInitialized = false;
};
