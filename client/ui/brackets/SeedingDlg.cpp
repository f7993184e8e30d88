/*
 * Lets the user choose how a bracket is seeded, previews the teams and hands the result to
 * m_onSeeded. A changed choice runs UpdateEnabling and then LoadTeams, which gathers the controls
 * through Choices, has CSeedingLogic fill m_seeds and shows them in the grid. m_bLoading mutes
 * these handlers while OnInitDialog sets the starting values. accept builds a bracket from the
 * fields, validates it and passes it on with m_seeds; any error keeps the dialog open.
 */
#include "client/ui/brackets/SeedingDlg.h"

#include "uikit/BalloonTip.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "uikit/NumericEditCtrl.h"
#include "desktop/ui/EditDialogSupport.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_SeedingDlg.h"

namespace {

// Sizes the button and edit tables and bounds the loops that cast an int to CSeedingOption, so it
// must grow with that enum.
constexpr int kSeedingOptions = 6;

}  // namespace

CSeedingDlg::CSeedingDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CSeedingDlg>()) {
    m_ui->setupUi(this);
    CDataGridCtrl* grid = m_ui->gridTeams;
    // The rows stand in the order of m_seeds, which sorting by a column would break.
    grid->SetSortingEnabled(false);
    const struct {
        const char* caption;
        int width;
    } columns[] = {{"Team Name", 200}, {"Rating", 60}, {"Ranking", 60}};
    for (const auto& c : columns) {
        const int column = grid->AddColumn(c.caption);
        grid->SetColumnWidth(column, c.width);
        grid->SetColumnLocked(column, true);
    }

    for (CNumericEditCtrl* edit : {m_ui->editTopRanked, m_ui->editBlankSeeds, m_ui->editPerDivision, m_ui->editWins,
                                   m_ui->editWildCards, m_ui->editDivisionSize, m_ui->editNoShows, m_ui->editTotal})
        edit->SetRange(0, 9999);
    // Entered as a fraction with three decimals: 0.625, not 62.5.
    m_ui->editWinningPercentage->SetDecimals(3);
    m_ui->editWinningPercentage->SetRange(0, 1);
    m_ui->editSportsmanship->SetDecimals(2);
    m_ui->editSportsmanship->SetRange(0, 99);

    for (int o = 0; o < kSeedingOptions; ++o)
        connect(OptionButton(CSeedingOption(o)), &QRadioButton::toggled, this, [this](bool on) {
            // Choosing another radio button fires toggled twice, once for the button going off and
            // once for the one going on. Reacting only to the latter loads the teams once.
            if (on) OnChoiceChanged();
        });
    for (QCheckBox* box : {m_ui->checkWildCards, m_ui->checkDivisionSize, m_ui->checkSportsmanship,
                           m_ui->checkNoShows, m_ui->checkLeague})
        connect(box, &QCheckBox::toggled, this, &CSeedingDlg::OnChoiceChanged);
    connect(m_ui->comboLeague, &QComboBox::currentIndexChanged, this, &CSeedingDlg::OnChoiceChanged);
    // editTotal is not connected, as it shows a result that FillGrid writes. A changed number
    // affects no enabling, so the teams are loaded directly.
    for (CNumericEditCtrl* edit :
         {m_ui->editTopRanked, m_ui->editBlankSeeds, m_ui->editPerDivision, m_ui->editWinningPercentage, m_ui->editWins,
          m_ui->editWildCards, m_ui->editDivisionSize, m_ui->editSportsmanship, m_ui->editNoShows})
        connect(edit, &CNumericEditCtrl::valueChanged, this, [this] {
            if (!m_bLoading) LoadTeams();
        });
    connect(m_ui->buttonShowTeams, &QPushButton::clicked, this, &CSeedingDlg::OnShowTeams);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CSeedingDlg::accept);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CSeedingDlg::reject);
}

CSeedingDlg::~CSeedingDlg() = default;

// The table is indexed by the option's value, so its order must follow CSeedingOption.
QRadioButton* CSeedingDlg::OptionButton(CSeedingOption option) const {
    QRadioButton* const buttons[kSeedingOptions] = {m_ui->radioAllEligible,    m_ui->radioTopRanked,
                                                    m_ui->radioBlankBracket,   m_ui->radioTopPerDivision,
                                                    m_ui->radioWinningPercentage, m_ui->radioWins};
    return buttons[static_cast<int>(option)];
}

// Same order as OptionButton. The first option has no number and gives null, so callers must skip
// or test it.
CNumericEditCtrl* CSeedingDlg::OptionEdit(CSeedingOption option) const {
    CNumericEditCtrl* const edits[kSeedingOptions] = {nullptr,
                                                      m_ui->editTopRanked,
                                                      m_ui->editBlankSeeds,
                                                      m_ui->editPerDivision,
                                                      m_ui->editWinningPercentage,
                                                      m_ui->editWins};
    return edits[static_cast<int>(option)];
}

QCheckBox* CSeedingDlg::WildCardsBox() const { return m_ui->checkWildCards; }
CNumericEditCtrl* CSeedingDlg::WildCardsEdit() const { return m_ui->editWildCards; }
QCheckBox* CSeedingDlg::DivisionSizeBox() const { return m_ui->checkDivisionSize; }
CNumericEditCtrl* CSeedingDlg::DivisionSizeEdit() const { return m_ui->editDivisionSize; }
QCheckBox* CSeedingDlg::SportsmanshipBox() const { return m_ui->checkSportsmanship; }
CNumericEditCtrl* CSeedingDlg::SportsmanshipEdit() const { return m_ui->editSportsmanship; }
QCheckBox* CSeedingDlg::NoShowsBox() const { return m_ui->checkNoShows; }
CNumericEditCtrl* CSeedingDlg::NoShowsEdit() const { return m_ui->editNoShows; }
QCheckBox* CSeedingDlg::LeagueBox() const { return m_ui->checkLeague; }
QComboBox* CSeedingDlg::LeagueCombo() const { return m_ui->comboLeague; }
QCheckBox* CSeedingDlg::DoubleEliminationBox() const { return m_ui->checkDoubleElimination; }
QLineEdit* CSeedingDlg::NameEdit() const { return m_ui->editName; }
QLineEdit* CSeedingDlg::AbbreviationEdit() const { return m_ui->editAbbreviation; }
CDataGridCtrl* CSeedingDlg::TeamsGrid() const { return m_ui->gridTeams; }
CNumericEditCtrl* CSeedingDlg::TotalEdit() const { return m_ui->editTotal; }
QPushButton* CSeedingDlg::ShowTeamsButton() const { return m_ui->buttonShowTeams; }
QPushButton* CSeedingDlg::OKButton() const { return m_ui->buttonOK; }

void CSeedingDlg::OnInitDialog() {
    // Runs once, so showing the dialog again keeps the user's choices.
    if (m_bInitialized) return;
    m_bInitialized = true;
    // The settings below fire toggled, valueChanged and currentIndexChanged. Without the flag they
    // would set off team loads while the dialog is half filled.
    m_bLoading = true;
    // The teams panel starts hidden.
    m_ui->panelTeams->hide();
    m_bTeamsHidden = true;
    m_ui->buttonShowTeams->setText("Show Teams");

    m_ui->radioAllEligible->setChecked(true);
    double dMinimumSportsmanship = 0;
    int nNoShowLimit = 0;
    CSeedingLogic::RuleDefaults(g_lSportID, dMinimumSportsmanship, nNoShowLimit);
    m_ui->editSportsmanship->SetValue(dMinimumSportsmanship);
    m_ui->editNoShows->SetIntValue(nNoShowLimit);

    std::vector<CSeedingLeague> leagues;
    CString error;
    // After a failure the dialog still opens, with whatever leagues were read.
    if (!CSeedingLogic::ListLeagues(g_lSportID, leagues, error)) VkShowDatabaseFailure("Could not load the leagues:", error);
    for (const CSeedingLeague& league : leagues)
        m_ui->comboLeague->addItem(ToQ(league.text), QVariant::fromValue<qlonglong>(league.id));
    // Qt selects the first league added to the empty combo; this returns it to no choice.
    m_ui->comboLeague->setCurrentIndex(-1);
    // Called directly because the handlers are muted. No teams are loaded here: the total starts
    // at 0 and the first changed choice fills the grid.
    UpdateEnabling();
    m_ui->editTotal->SetIntValue(0);
    adjustSize();
    m_bLoading = false;
}

int CSeedingDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

CSeedingOption CSeedingDlg::SelectedOption() const {
    for (int o = 0; o < kSeedingOptions; ++o)
        if (OptionButton(CSeedingOption(o))->isChecked()) return CSeedingOption(o);
    // Fallback for when no radio button is checked.
    return CSeedingOption::AllEligible;
}

void CSeedingDlg::UpdateEnabling() {
    const CSeedingOption selected = SelectedOption();
    // Starts at 1 because option 0 has no edit. Only the selected option's number can be changed.
    for (int o = 1; o < kSeedingOptions; ++o) OptionEdit(CSeedingOption(o))->setEnabled(CSeedingOption(o) == selected);
    const bool extras = CSeedingLogic::OffersExtras(selected);
    m_ui->checkWildCards->setEnabled(extras);
    m_ui->checkDivisionSize->setEnabled(extras);
    // An extra's number needs both conditions: with the wild card box checked but an option that
    // offers no extras, the edit stays off.
    m_ui->editWildCards->setEnabled(extras && m_ui->checkWildCards->isChecked());
    m_ui->editDivisionSize->setEnabled(extras && m_ui->checkDivisionSize->isChecked());
    m_ui->editSportsmanship->setEnabled(m_ui->checkSportsmanship->isChecked());
    m_ui->editNoShows->setEnabled(m_ui->checkNoShows->isChecked());
    m_ui->comboLeague->setEnabled(m_ui->checkLeague->isChecked());
}

// Copies the numbers of all options, selected or not; option and the flags tell which of them
// count.
CSeedingChoices CSeedingDlg::Choices() const {
    CSeedingChoices c;
    c.option = SelectedOption();
    c.topRanked = int(m_ui->editTopRanked->IntValue());
    c.blankSeeds = int(m_ui->editBlankSeeds->IntValue());
    c.perDivision = int(m_ui->editPerDivision->IntValue());
    c.winningPercentage = m_ui->editWinningPercentage->Value();
    c.wins = int(m_ui->editWins->IntValue());
    // An extra counts only while its box is enabled and set.
    c.wildCards = m_ui->checkWildCards->isEnabled() && m_ui->checkWildCards->isChecked();
    c.wildCardCount = int(m_ui->editWildCards->IntValue());
    c.divisionSize = m_ui->checkDivisionSize->isEnabled() && m_ui->checkDivisionSize->isChecked();
    c.divisionSizeTeams = int(m_ui->editDivisionSize->IntValue());
    c.sportsmanship = m_ui->checkSportsmanship->isChecked();
    c.minimumSportsmanship = m_ui->editSportsmanship->Value();
    c.noShows = m_ui->checkNoShows->isChecked();
    c.noShowLimit = int(m_ui->editNoShows->IntValue());
    // With the box off, or on with no league chosen, leagueID keeps the default of
    // CSeedingChoices.
    if (m_ui->checkLeague->isChecked() && m_ui->comboLeague->currentIndex() >= 0)
        c.leagueID = long(m_ui->comboLeague->currentData().toLongLong());
    return c;
}

void CSeedingDlg::OnChoiceChanged() {
    if (m_bLoading) return;
    // Must come before LoadTeams: Choices asks whether the extras boxes are enabled, so an old
    // state would count extras the new option does not offer.
    UpdateEnabling();
    LoadTeams();
}

void CSeedingDlg::LoadTeams() {
    WaitCursor wait;
    CString title, text;
    switch (CSeedingLogic::LoadSeeds(g_lSportID, Choices(), m_seeds, title, text)) {
    case CSeedingLogic::Result::Done: break;
    // Returns without refilling, so the grid and the total keep what they showed before.
    case CSeedingLogic::Result::NoLeague: ShowError(ToQ(title), ToQ(text), false); return;
    // Goes on to FillGrid after the message, so the grid matches what m_seeds holds after the
    // failure.
    case CSeedingLogic::Result::Failed: VkShowDatabaseFailure(title, text); break;
    }
    FillGrid();
}

void CSeedingDlg::FillGrid() {
    CDataGridCtrl* grid = m_ui->gridTeams;
    grid->RemoveAllRows();
    // A row's key is its team's id (-1 for a blank seed).
    for (const CSeed& seed : m_seeds)
        grid->AppendRow({ToQ(seed.name), QString::number(seed.rating, 'f', 2), seed.ranking}, qint64(seed.id));
    // An empty list has no row 0 to select.
    if (!m_seeds.empty()) grid->SelectRow(0);
    m_ui->editTotal->SetIntValue(Total());
}

void CSeedingDlg::ShowError(const QString& title, const QString& text, bool bFocusName) {
    CBalloonTip::Launch(title, text, m_ui->editName, CBalloonTip::Error, 3000);
    if (bFocusName) m_ui->editName->setFocus();
}

void CSeedingDlg::OnShowTeams() {
    m_bTeamsHidden = !m_bTeamsHidden;
    m_ui->panelTeams->setVisible(!m_bTeamsHidden);
    // The button names what the next click does, so it reads "Show Teams" while the panel is
    // hidden.
    m_ui->buttonShowTeams->setText(m_bTeamsHidden ? "Show Teams" : "Hide Teams");
    adjustSize();
}

void CSeedingDlg::accept() {
    // Built afresh from the fields on each attempt, so corrections made after an error are picked
    // up.
    const CQBBracket bracket = CSeedingLogic::MakeBracket(
        g_lSportID, ToC(m_ui->editName->text()), ToC(m_ui->editAbbreviation->text()), Total(),
        m_ui->checkDoubleElimination->isChecked(), Choices().leagueID);
    CString errors;
    bool fromDatabase = false;
    {
        // The inner block ends the wait cursor before a message is shown.
        WaitCursor wait;
        errors = CSeedingLogic::Validate(bracket, &fromDatabase);
    }
    // A database failure gets its own message, apart from mistakes in the input, which are shown
    // in a balloon at the name field.
    if (fromDatabase) {
        VkShowDatabaseFailure("Could not save bracket:", errors);
        return;
    }
    if (!errors.IsEmpty()) {
        // Trims the outer line breaks and shortens the inner ones: "A\r\nB\r\n" is shown as
        // "A\nB".
        ShowError("Could not save bracket:", ToQ(errors).trimmed().replace("\r\n", "\n"));
        return;
    }
    // Called before the dialog closes, and only for a bracket that passed validation. The receiver
    // gets the same m_seeds that the grid was filled from.
    if (m_onSeeded) m_onSeeded(bracket, m_seeds);
    QDialog::accept();
}
