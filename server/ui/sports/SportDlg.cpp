/*
 * Edits one sport of a term: its model, scoring, headings, sorts, rankings, limits and web links.
 * exec() runs OnInitDialog, which leaves a new sport mostly disabled until a model is chosen, or
 * loads a stored one and remembers what was shown. The handlers change the headings in m_headings
 * first and then rebuild the lists, sort boxes and ranking checks from it. OnOK gathers the
 * controls with BuildRow and passes the row to CSportEditor, which adds or updates it; the dialog
 * closes only when that succeeded or the row is gone.
 */
#include "server/ui/sports/SportDlg.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QRadioButton>

#include <cerrno>
#include <cstdlib>

#include "uikit/BalloonTip.h"
#include "desktop/ui/EditDialogSupport.h"
#include "server/ui/sports/ListSelectDlg.h"
#include "platform/Notice.h"
#include "server/ui/sports/SelectControlsDlg.h"
#include "server/ui/shell/ServerLaunchers.h"
#include "server/ui/sports/SortedListBoxes.h"
#include "server/core/sports/SportEditor.h"
#include "dbcore/StringListUtil.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_SportDlg.h"

namespace {

// A radio group with the button of the value on, or none for -1.
void SetRadio(QButtonGroup* group, int nValue) {
    // An exclusive group does not let its checked button be switched off, so exclusivity is lifted
    // while the buttons are set. The value -1 matches no button id and leaves the group empty.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == nValue);
    group->setExclusive(true);
}

void EnableGroup(QButtonGroup* group, bool bEnable) {
    for (QAbstractButton* button : group->buttons()) button->setEnabled(bEnable);
}

// The whole text as a number in the "C" form; false for anything else.
bool ParseNumber(const QString& text, double& dValue) {
    // Surrounding blanks are dropped and an empty text is refused, so "2.5" and " 2.5 " pass while
    // "2.5x" fails because strtod stops before the x.
    const std::string s = text.trimmed().toStdString();
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // refuse a good number.
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != '\0' || errno == ERANGE) return false;
    dValue = v;
    return true;
}

// On a text that is no int, or one too large such as "3000000000", nValue keeps its old value and
// false is returned.
bool ParseInteger(const QString& text, int& nValue) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok) nValue = v;
    return ok;
}


} // namespace

CSportDlg::CSportDlg(CServerLaunchers* launchers, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSportDlg>()), m_pLaunchers(launchers), m_headings(m_ini) {
    m_ui->setupUi(this);
    // The button ids are the stored values: LoadSport hands the row's scoring model to SetRadio,
    // and BuildRow stores checkedId(). Renumbering them would change the meaning of saved sports.
    m_scoring = new QButtonGroup(this);
    m_scoring->addButton(m_ui->radioHeadToHead, 0);
    m_scoring->addButton(m_ui->radioSets, 1);
    m_scoring->addButton(m_ui->radioPins, 2);
    QRadioButton* ascending[3] = {m_ui->radioAscending1, m_ui->radioAscending2, m_ui->radioAscending3};
    QRadioButton* descending[3] = {m_ui->radioDescending1, m_ui->radioDescending2, m_ui->radioDescending3};
    QComboBox* sorts[3] = {m_ui->comboSort1, m_ui->comboSort2, m_ui->comboSort3};
    for (int i = 0; i < 3; ++i) {
        m_sortBox[i] = sorts[i];
        m_sortDirection[i] = new QButtonGroup(this);
        // The ids are stored as the sorting value here too: 0 ascending, 1 descending.
        m_sortDirection[i]->addButton(ascending[i], 0);
        m_sortDirection[i]->addButton(descending[i], 1);
        // Choosing a sort heading lets its direction be chosen.
        connect(sorts[i], &QComboBox::currentIndexChanged, this, [this, i](int index) {
            // Index -1, as when a box loses its choice, leaves the direction buttons as they are.
            if (index >= 0) EnableGroup(m_sortDirection[i], true);
        });
    }
    VkLimitToColumn(m_ui->editSportName, "qb_sports", "sport_name");
    // The pattern also accepts an empty field, which BuildRow then refuses through ParseInteger.
    for (QLineEdit* digits : {m_ui->editNoShowCount, m_ui->editDefaultHour, m_ui->editDefaultMinute})
        digits->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), digits));

    // OK goes to OnOK and not to accept(), which would close the dialog without saving.
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CSportDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CSportDlg::reject);
    // This signal also fires when code changes the index, so code that sets the model without
    // wanting its defaults must block it.
    connect(m_ui->comboSportModel, &QComboBox::currentIndexChanged, this, &CSportDlg::OnSelchangeModel);
    connect(m_ui->buttonRestoreDefaults, &QPushButton::clicked, this, &CSportDlg::OnRestoreDefaults);
    connect(m_ui->buttonChoose, &QPushButton::clicked, this, &CSportDlg::OnChooseHeading);
    connect(m_ui->listAvailable, &QListWidget::itemDoubleClicked, this, &CSportDlg::OnChooseHeading);
    connect(m_ui->buttonRemove, &QPushButton::clicked, this, &CSportDlg::OnRemoveHeading);
    connect(m_ui->listSelected, &QListWidget::itemDoubleClicked, this, &CSportDlg::OnRemoveHeading);
    connect(m_ui->buttonUp, &QPushButton::clicked, this, &CSportDlg::OnUp);
    connect(m_ui->buttonDown, &QPushButton::clicked, this, &CSportDlg::OnDown);
    // clicked comes from the user only, not from setChecked. With toggled, loading a sport would
    // overwrite its minimum with 2.5 and open the statistics dialog.
    connect(m_ui->checkSportsmanship, &QCheckBox::clicked, this, &CSportDlg::OnSportsmanship);
    connect(m_ui->checkNoShowLimit, &QCheckBox::clicked, this, &CSportDlg::OnNoShowLimit);
    connect(m_ui->checkParticipants, &QCheckBox::clicked, this, &CSportDlg::OnParticipants);
    connect(m_ui->checkStatistics, &QCheckBox::clicked, this, &CSportDlg::OnStatisticsCheck);
    connect(m_ui->buttonStatistics, &QPushButton::clicked, this, &CSportDlg::OnStatistics);
    connect(m_ui->buttonControls, &QPushButton::clicked, this, &CSportDlg::OnGameSheetsCards);
}

CSportDlg::~CSportDlg() = default;

// Empty when no model is chosen, which OnRestoreDefaults takes as nothing to do.
QString CSportDlg::ModelText() const {
    return m_ui->comboSportModel->currentIndex() < 0 ? QString() : m_ui->comboSportModel->currentText();
}

// Returns false only when a stored sport could not be loaded; exec() then does not open the
// dialog. Any mode other than 1 is treated as adding.
bool CSportDlg::OnInitDialog() {
    {
        // The first entry put into an empty combo box becomes the current one, so filling it
        // unblocked would run OnSelchangeModel before the user chose anything.
        const QSignalBlocker block(m_ui->comboSportModel);
        m_ui->comboSportModel->clear();
        for (const CString& model : m_ini.GetModels()) VkInsertSorted(m_ui->comboSportModel, ToQ(model));
        m_ui->comboSportModel->setCurrentIndex(-1);
    }
    // BuildRow parses these fields even while they are disabled, so an empty one would stop the
    // save.
    for (QLineEdit* number : {m_ui->editMinimumSportsmanship, m_ui->editNoShowCount, m_ui->editDefaultHour,
                              m_ui->editDefaultMinute})
        number->setText("0");
    SetRadio(m_scoring, -1);
    for (QButtonGroup* group : m_sortDirection) SetRadio(group, -1);

    if (m_nEditMode != 1) {
        // A new sport waits for its model: OnSelchangeModel enables these controls again and gives
        // them their starting values.
        EnableAllButNameAndModel(false);
        for (QCheckBox* web : {m_ui->checkSportLink, m_ui->checkLeagueLink, m_ui->checkDailyLink,
                               m_ui->checkTopTenLink, m_ui->checkGodLink, m_ui->checkBracketLink,
                               m_ui->checkCreateSportPages, m_ui->checkStatAllLink, m_ui->checkStatTopLink})
            web->setChecked(true);
        m_strStatisticsTable.Empty();
        return true;
    }

    CQBSport row;
    CStringArray headings;
    CString error;
    if (!CSportEditor::Load(m_lSportID, row, headings, error)) {
        AfxMessageBox(error);
        return false;
    }
    // The row and headings as read are kept beside the edited ones, because the update in OnOK is
    // given both states.
    m_loaded = row;
    m_loadedHeadings = headings;
    LoadSport(row, headings);
    // Must follow LoadSport, so that the loaded values and not the blank dialog are remembered as
    // shown.
    RememberShown();
    return true;
}

// Pairs column names with the controls that show them; OnOK hands Update a function that asks
// m_shown about a column by name. A column can be listed more than once: statistics also hangs on
// checkParticipants, since unchecking that switches it off. A new control for a stored column
// needs its entry here.
void CSportDlg::RememberShown() {
    // A number that its switch hides counts as changed with the switch.
    std::vector<CShownAtLoad::Control> controls = {
        {"sport_name", m_ui->editSportName},
        {"sport_model", m_ui->comboSportModel},
        {"sportsmanship", m_ui->checkSportsmanship},
        {"minimum_sportsmanship", m_ui->checkSportsmanship},
        {"minimum_sportsmanship", m_ui->editMinimumSportsmanship},
        {"jersey_color", m_ui->checkJerseyColor},
        {"no_show_limit", m_ui->checkNoShowLimit},
        {"no_show_count", m_ui->checkNoShowLimit},
        {"no_show_count", m_ui->editNoShowCount},
        {"participants", m_ui->checkParticipants},
        {"statistics", m_ui->checkParticipants},
        {"statistics", m_ui->checkStatistics},
        {"default_hour", m_ui->editDefaultHour},
        {"default_minute", m_ui->editDefaultMinute},
        {"show_rankings", m_ui->checkShowRankings},
        {"print_rankings", m_ui->checkPrintRankings},
        {"sport_link", m_ui->checkSportLink},
        {"league_link", m_ui->checkLeagueLink},
        {"daily_link", m_ui->checkDailyLink},
        {"top_ten_link", m_ui->checkTopTenLink},
        {"god_link", m_ui->checkGodLink},
        {"bracket_link", m_ui->checkBracketLink},
        {"create_sport_pages", m_ui->checkCreateSportPages},
        {"stat_all_link", m_ui->checkStatAllLink},
        {"stat_top_link", m_ui->checkStatTopLink},
    };
    // All buttons of a group are listed, since a change switches one off and another on.
    for (QAbstractButton* button : m_scoring->buttons()) controls.push_back({"scoring_model", button});
    static const char* const sortHeadings[3] = {"sort_heading_1", "sort_heading_2", "sort_heading_3"};
    static const char* const sortings[3] = {"sorting_1", "sorting_2", "sorting_3"};
    for (int i = 0; i < 3; ++i) {
        controls.push_back({sortHeadings[i], m_sortBox[i]});
        for (QAbstractButton* button : m_sortDirection[i]->buttons()) controls.push_back({sortings[i], button});
    }
    m_shown.Remember(controls);
}

int CSportDlg::exec() {
    if (!OnInitDialog()) {
        // QDialog::exec() has not run at this point, so the result is set by hand to agree with
        // the return value.
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CSportDlg::LoadSport(const CQBSport& row, const CStringArray& headings) {
    // The headings come first: the sort boxes are filled from the selected ones, and HasRanking
    // below depends on them.
    m_headings.SetSelected(headings);
    ShowHeadingLists();
    RefillSortBoxes();

    m_ui->editSportName->setText(ToQ(row.GetSportName()));
    SetRadio(m_scoring, row.GetScoringModel());
    m_ui->checkSportsmanship->setChecked(row.GetSportsmanship());
    // %g drops trailing zeros, so 3.0 shows as "3" and 2.5 as "2.5".
    m_ui->editMinimumSportsmanship->setText(ToQ(CString::Sprintf("%g", row.GetMinimumSportsmanship())));
    m_ui->editMinimumSportsmanship->setEnabled(row.GetSportsmanship());
    m_ui->checkJerseyColor->setChecked(row.GetJerseyColor());
    m_ui->checkNoShowLimit->setChecked(row.GetNoShowLimit());
    m_ui->editNoShowCount->setText(QString::number(row.GetNoShowCount()));
    m_ui->editNoShowCount->setEnabled(row.GetNoShowLimit());
    m_ui->checkParticipants->setChecked(row.GetParticipants());
    m_ui->editDefaultHour->setText(QString::number(row.GetDefaultHour()));
    m_ui->editDefaultMinute->setText(QString::number(row.GetDefaultMinute()));
    // Statistics need participants, so without them the check is shown off and locked, whatever
    // the row says.
    if (!row.GetParticipants()) {
        m_ui->checkStatistics->setChecked(false);
        m_ui->checkStatistics->setEnabled(false);
        m_ui->buttonStatistics->setEnabled(false);
    } else {
        m_ui->checkStatistics->setChecked(row.GetStatistics());
        m_ui->buttonStatistics->setEnabled(row.GetStatistics());
    }
    // The two ranking checks mean something only while the ranking heading is selected; otherwise
    // they are shown off and disabled.
    const bool ranking = m_headings.HasRanking();
    m_ui->checkShowRankings->setEnabled(ranking);
    m_ui->checkPrintRankings->setEnabled(ranking);
    m_ui->checkShowRankings->setChecked(ranking && row.GetShowRankings());
    m_ui->checkPrintRankings->setChecked(ranking && row.GetPrintRankings());

    int modelIndex;
    {
        // Unblocked, setting the model would run OnSelchangeModel, which replaces the headings
        // just loaded with the model's defaults and clears the checks.
        const QSignalBlocker block(m_ui->comboSportModel);
        // An empty model, or one the list does not offer, gives -1; the box then stays enabled
        // below so that a model can be chosen.
        modelIndex = VkFindPrefix(m_ui->comboSportModel, ToQ(row.GetSportModel()));
        m_ui->comboSportModel->setCurrentIndex(modelIndex);
    }
    const CString sortHeadings[3] = {row.GetSortHeading1(), row.GetSortHeading2(), row.GetSortHeading3()};
    const int sortings[3] = {row.GetSorting1(), row.GetSorting2(), row.GetSorting3()};
    for (int i = 0; i < 3; ++i) {
        // A stored sort heading is shown as it is stored: one that is not
        // among the sport's headings is offered as an entry of its own, so
        // that saving the sport untouched keeps it.
        const QString stored = ToQ(sortHeadings[i]);
        int index = VkFindExact(m_sortBox[i], stored);
        if (index < 0 && !stored.isEmpty()) {
            const QSignalBlocker block(m_sortBox[i]);
            index = VkInsertSorted(m_sortBox[i], stored);
        }
        // Left unblocked, so that choosing a heading here enables its direction buttons as a
        // user's choice does.
        m_sortBox[i]->setCurrentIndex(index);
        SetRadio(m_sortDirection[i], sortings[i]);
    }

    m_strStatisticsTable = row.GetStatisticsTable();
    m_lGamesheetControlID = row.GetGamesheetControlID();
    m_lScorecardControlID = row.GetScorecardControlID();
    m_ui->checkSportLink->setChecked(row.GetSportLink());
    m_ui->checkLeagueLink->setChecked(row.GetLeagueLink());
    m_ui->checkDailyLink->setChecked(row.GetDailyLink());
    m_ui->checkTopTenLink->setChecked(row.GetTopTenLink());
    m_ui->checkGodLink->setChecked(row.GetGodLink());
    m_ui->checkBracketLink->setChecked(row.GetBracketLink());
    m_ui->checkCreateSportPages->setChecked(row.GetCreateSportPages());
    m_ui->checkStatAllLink->setChecked(row.GetStatAllLink());
    m_ui->checkStatTopLink->setChecked(row.GetStatTopLink());

    // The model of a sport cannot change while it is still offered.
    m_ui->comboSportModel->setEnabled(modelIndex < 0);
}

// Besides the name and the model, the web link checks and the button for game sheets and score
// cards are not touched, so a missing model does not lock them.
void CSportDlg::EnableAllButNameAndModel(bool bEnable) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_ui->checkSportsmanship, m_ui->editMinimumSportsmanship, m_ui->checkJerseyColor,
             m_ui->checkNoShowLimit, m_ui->editNoShowCount, m_ui->checkParticipants, m_ui->checkStatistics,
             m_ui->buttonStatistics, m_ui->editDefaultHour, m_ui->editDefaultMinute, m_ui->listSelected,
             m_ui->listAvailable, m_ui->buttonUp, m_ui->buttonDown, m_ui->buttonChoose, m_ui->buttonRemove,
             m_ui->checkShowRankings, m_ui->checkPrintRankings, m_ui->comboSort1, m_ui->comboSort2,
             m_ui->comboSort3, m_ui->buttonRestoreDefaults})
        w->setEnabled(bEnable);
    EnableGroup(m_scoring, bEnable);
    for (QButtonGroup* group : m_sortDirection) EnableGroup(group, bEnable);
}

void CSportDlg::ShowHeadingLists(int nSelectedRow) {
    m_ui->listSelected->clear();
    // The selected headings keep the order of m_headings, since the user arranges it, and a row
    // here is an index there: Remove, MoveUp and MoveDown are given the list's row. The list must
    // therefore be rebuilt after each change. The available ones are sorted by text instead.
    for (const CString& heading : m_headings.Selected()) m_ui->listSelected->addItem(ToQ(heading));
    m_ui->listSelected->setCurrentRow(nSelectedRow);
    m_ui->listAvailable->clear();
    for (const CString& heading : m_headings.Available()) VkInsertSorted(m_ui->listAvailable, ToQ(heading));
    m_ui->listAvailable->setCurrentRow(-1);
}

// Refills the three sort boxes from the selected headings. With bKeepChosen each box looks up its
// old text again, because its row may have shifted; without it each ends with no choice. If "Wins"
// was the first sort and has been removed, that box becomes empty and the user is told. An entry
// LoadSport added for a stored heading outside the list is dropped in the same way.
void CSportDlg::RefillSortBoxes(bool bKeepChosen) {
    static const char* const kOrdinals[3] = {"first", "second", "third"};
    QStringList cleared;
    QComboBox* firstCleared = nullptr;
    for (int i = 0; i < 3; ++i) {
        QComboBox* box = m_sortBox[i];
        const QString chosen = bKeepChosen && box->currentIndex() >= 0 ? box->currentText() : QString();
        // Blocked because clearing and filling move the current index, which would enable the
        // direction buttons. The text has to be read before the box is cleared.
        const QSignalBlocker block(box);
        box->clear();
        for (const CString& heading : m_headings.Selected()) VkInsertSorted(box, ToQ(heading));
        // A sort keeps its heading while that heading is still selected.
        const int index = chosen.isEmpty() ? -1 : VkFindExact(box, chosen);
        box->setCurrentIndex(index);
        if (!chosen.isEmpty() && index < 0) {
            cleared << QString("The %1 sort heading '%2' is no longer selected: the %1 sort is now empty.")
                           .arg(kOrdinals[i], chosen);
            // All cleared sorts share one balloon, which points at the first box concerned.
            if (!firstCleared) firstCleared = box;
        }
    }
    if (firstCleared)
        CBalloonTip::Launch("Sort cleared", cleared.join("\r\n"), firstCleared, CBalloonTip::Warning, 5000);
}

// Call this after m_headings has changed, as it asks for the ranking heading. With it both checks
// are enabled and printing is on; without it both are off and disabled. A choice the user made
// before is overwritten either way.
void CSportDlg::ResetRankings() {
    const bool ranking = m_headings.HasRanking();
    m_ui->checkShowRankings->setEnabled(ranking);
    m_ui->checkPrintRankings->setEnabled(ranking);
    m_ui->checkShowRankings->setChecked(false);
    m_ui->checkPrintRankings->setChecked(ranking);
}

void CSportDlg::OnSelchangeModel(int index) {
    if (index < 0) return;
    // Runs first because the ranking checks and sort boxes set up below are built from the
    // headings it restores.
    OnRestoreDefaults();
    SetRadio(m_scoring, CSportHeadingLists::ScoringModelOf(ToC(ModelText())));
    EnableGroup(m_scoring, true);
    for (QCheckBox* check : {m_ui->checkSportsmanship, m_ui->checkJerseyColor, m_ui->checkNoShowLimit,
                             m_ui->checkParticipants}) {
        // setChecked does not run the click handlers, so the fields that depend on these checks
        // are disabled by hand below.
        check->setChecked(false);
        check->setEnabled(true);
    }
    m_ui->editMinimumSportsmanship->setEnabled(false);
    m_ui->editNoShowCount->setEnabled(false);
    m_ui->checkStatistics->setChecked(false);
    m_ui->checkStatistics->setEnabled(false);
    m_ui->buttonStatistics->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_ui->editDefaultHour, m_ui->editDefaultMinute,
                                                      m_ui->listSelected, m_ui->listAvailable, m_ui->buttonUp,
                                                      m_ui->buttonDown, m_ui->buttonChoose, m_ui->buttonRemove})
        w->setEnabled(true);
    ResetRankings();
    for (int i = 0; i < 3; ++i) {
        m_sortBox[i]->setEnabled(true);
        // Comes after OnRestoreDefaults, which can enable the directions by setting sort rows.
        // They stay disabled until a heading is chosen in their box.
        EnableGroup(m_sortDirection[i], false);
    }
    m_ui->buttonRestoreDefaults->setEnabled(true);
    // After a model change no sort heading is chosen.
    RefillSortBoxes();
}

void CSportDlg::OnRestoreDefaults() {
    const CString model = ToC(ModelText());
    if (model.IsEmpty()) return;
    m_headings.RestoreDefaults(model);
    ShowHeadingLists();
    int before[3];
    // Noted before the refill, which leaves all three boxes at -1. A row that the refilled box no
    // longer has, such as 7 among five entries, becomes -1.
    for (int i = 0; i < 3; ++i) before[i] = m_sortBox[i]->currentIndex();
    RefillSortBoxes();
    ResetRankings();
    for (int i = 0; i < 3; ++i)
        m_sortBox[i]->setCurrentIndex(before[i] < m_sortBox[i]->count() ? before[i] : -1);
    // For these models the fixed default sorts replace the rows just put back, each with direction
    // 1, descending. A default that is not among the headings leaves its box empty.
    if (CSportHeadingLists::TakesDefaultSorts(model)) {
        for (int i = 0; i < 3; ++i) {
            m_sortBox[i]->setCurrentIndex(VkFindExact(m_sortBox[i], CSportHeadingLists::kDefaultSorts[i]));
            SetRadio(m_sortDirection[i], 1);
        }
    }
}

void CSportDlg::OnChooseHeading() {
    const QListWidgetItem* item = m_ui->listAvailable->currentItem();
    // The current item can be unselected, so both are checked before a heading is taken.
    if (!item || !item->isSelected()) return;
    const CString heading = ToC(item->text());
    // A heading with sub-headings cannot be taken alone: the user picks one of them, and the pair
    // goes to Choose.
    const CStringArray subHeadings = m_headings.SubHeadings(heading);
    if (!subHeadings.IsEmpty()) {
        CListSelectDlg dlg(this);
        dlg.m_strPrompt = CListSelectDlg::kSubHeadingPrompt;
        // CListSelectDlg splits this text at commas again, so the separator must be the same in
        // both places.
        dlg.m_strList = CStringListUtil().JoinStringArray(",", subHeadings);
        // OK without a pick leaves the selection empty and counts as Cancel.
        if (dlg.exec() != QDialog::Accepted || dlg.m_strSelection.IsEmpty()) return;
        if (m_headings.Choose(heading, dlg.m_strSelection) == CSportHeadingLists::EChoice::AlreadySelected) {
            CBalloonTip::Launch("Heading already seleceted.", QString(), m_ui->listSelected, CBalloonTip::Error,
                                3000);
            return;
        }
    } else {
        m_headings.Choose(heading);
        // Only after Choose, since ResetRankings looks for the heading in the list.
        if (heading == CSportHeadingLists::kRanking) ResetRankings();
    }
    ShowHeadingLists();
    // Adding a heading can shift the rows of the sorted boxes, so the chosen sorts are kept by
    // their text.
    RefillSortBoxes(true);
}

void CSportDlg::OnRemoveHeading() {
    const int row = m_ui->listSelected->currentRow();
    const QListWidgetItem* item = m_ui->listSelected->currentItem();
    if (row < 0 || !item || !item->isSelected()) return;
    // Read now, because ShowHeadingLists clears the list and deletes the item.
    const bool ranking = item->text() == CSportHeadingLists::kRanking;
    // When nothing was removed, the lists, sorts and ranking checks stay as they are.
    if (!m_headings.Remove(row)) return;
    if (ranking) ResetRankings();
    ShowHeadingLists();
    RefillSortBoxes(true);
}

void CSportDlg::OnUp() {
    // A negative result leaves the lists alone. Otherwise the returned row is selected, so that
    // repeated clicks go on with it. The sort boxes need no refill, as they hold the same headings
    // in text order.
    const int row = m_headings.MoveUp(m_ui->listSelected->currentRow());
    if (row >= 0) ShowHeadingLists(row);
}

void CSportDlg::OnDown() {
    const int row = m_headings.MoveDown(m_ui->listSelected->currentRow());
    if (row >= 0) ShowHeadingLists(row);
}

void CSportDlg::OnSportsmanship(bool checked) {
    // Each time the check is switched on, the minimum starts again at 2.5. Switching it off leaves
    // the number in the disabled field, but BuildRow then stores 0.
    m_ui->editMinimumSportsmanship->setEnabled(checked);
    if (checked) m_ui->editMinimumSportsmanship->setText("2.5");
}

void CSportDlg::OnNoShowLimit(bool checked) {
    // Works like OnSportsmanship, with 2 as the starting count and 0 stored while the check is
    // off.
    m_ui->editNoShowCount->setEnabled(checked);
    if (checked) m_ui->editNoShowCount->setText("2");
}

void CSportDlg::OnParticipants(bool checked) {
    // Switching participants on only makes statistics available; the statistics button waits for
    // its own check.
    m_ui->checkStatistics->setEnabled(checked);
    if (!checked) {
        m_ui->checkStatistics->setChecked(false);
        m_ui->buttonStatistics->setEnabled(false);
    }
}

void CSportDlg::OnStatisticsCheck(bool checked) {
    m_ui->buttonStatistics->setEnabled(checked);
    // Checking the box opens the statistics at once. For a sport not yet saved only the message
    // appears, the check stays on, and OnOK opens them after adding the sport.
    if (checked) OnStatistics();
}

void CSportDlg::OnStatistics() {
    // A new sport has no id above 0 until OnOK has added it, and the statistics dialog works by
    // that id.
    if (m_lSportID <= 0) {
        AfxMessageBox("Statistics can be added only after saving the new sport.");
        return;
    }
    // The table name goes in and comes back in m_strStatisticsTable; it reaches the sport's row
    // only when OnOK saves.
    if (m_pLaunchers) m_pLaunchers->StatisticsDialog(m_lSportID, m_strStatisticsTable, ToC(ModelText()));
}

void CSportDlg::OnGameSheetsCards() {
    CSelectControlsDlg dlg(this);
    dlg.m_nGameSheetID = m_lGamesheetControlID;
    dlg.m_nScoreCardID = m_lScorecardControlID;
    // Also taken when the controls could not be read, since exec() then returns Rejected; the
    // sport keeps its ids.
    if (dlg.exec() != QDialog::Accepted) return;
    m_lGamesheetControlID = dlg.m_nGameSheetID;
    m_lScorecardControlID = dlg.m_nScoreCardID;
}

// Turns the controls into a row. The numbers are parsed first, so on a bad entry the caller's row
// is untouched, the field gets the focus and false is returned.
bool CSportDlg::BuildRow(CQBSport& row) {
    double minimum = 0.0;
    int count = 0, hour = 0, minute = 0;
    if (!ParseNumber(m_ui->editMinimumSportsmanship->text(), minimum)) {
        AfxMessageBox("Please enter a number.", MB_OK | MB_ICONEXCLAMATION);
        m_ui->editMinimumSportsmanship->setFocus();
        return false;
    }
    const struct {
        QLineEdit* edit;
        int* value;
    } integers[] = {{m_ui->editNoShowCount, &count}, {m_ui->editDefaultHour, &hour},
                    {m_ui->editDefaultMinute, &minute}};
    for (const auto& field : integers)
        if (!ParseInteger(field.edit->text(), *field.value)) {
            AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
            field.edit->setFocus();
            return false;
        }

    const bool statistics = m_ui->checkStatistics->isChecked();
    row = CQBSport();
    // A new sport keeps the id of a fresh row here; OnOK sets the real one after adding it.
    if (m_nEditMode == 1) row.SetID(m_lSportID);
    row.SetTermID(m_lTermID);
    row.SetSportName(ToC(m_ui->editSportName->text()));
    row.SetSportModel(ToC(ModelText()));
    // checkedId() is -1 when no button is on, the same value SetRadio shows as an empty group. The
    // sort directions below work the same way.
    row.SetScoringModel(m_scoring->checkedId());
    row.SetSportsmanship(m_ui->checkSportsmanship->isChecked());
    // With the check off, a number left in the field is ignored: a typed 3.5 is stored as 0.
    row.SetMinimumSportsmanship(row.GetSportsmanship() ? minimum : 0.0);
    row.SetJerseyColor(m_ui->checkJerseyColor->isChecked());
    row.SetNoShowLimit(m_ui->checkNoShowLimit->isChecked());
    row.SetNoShowCount(row.GetNoShowLimit() ? count : 0);
    row.SetParticipants(m_ui->checkParticipants->isChecked());
    row.SetStatistics(statistics);
    row.SetDefaultHour(hour);
    row.SetDefaultMinute(minute);
    row.SetShowRankings(m_ui->checkShowRankings->isChecked());
    row.SetPrintRankings(m_ui->checkPrintRankings->isChecked());
    // A sort box without a choice is stored as an empty text, which LoadSport shows as no choice
    // again.
    CString sortHeadings[3];
    for (int i = 0; i < 3; ++i)
        if (m_sortBox[i]->currentIndex() >= 0) sortHeadings[i] = ToC(m_sortBox[i]->currentText());
    row.SetSortHeading1(sortHeadings[0]);
    row.SetSorting1(m_sortDirection[0]->checkedId());
    row.SetSortHeading2(sortHeadings[1]);
    row.SetSorting2(m_sortDirection[1]->checkedId());
    row.SetSortHeading3(sortHeadings[2]);
    row.SetSorting3(m_sortDirection[2]->checkedId());
    // An edit keeps naming the statistics table even with Statistics off:
    // the save then asks before the statistics are removed.
    row.SetStatisticsTable(m_nEditMode == 1 || statistics ? m_strStatisticsTable : CString());
    row.SetGamesheetControlID(m_lGamesheetControlID);
    row.SetScorecardControlID(m_lScorecardControlID);
    row.SetSportLink(m_ui->checkSportLink->isChecked());
    row.SetLeagueLink(m_ui->checkLeagueLink->isChecked());
    row.SetDailyLink(m_ui->checkDailyLink->isChecked());
    row.SetTopTenLink(m_ui->checkTopTenLink->isChecked());
    row.SetGodLink(m_ui->checkGodLink->isChecked());
    row.SetBracketLink(m_ui->checkBracketLink->isChecked());
    row.SetCreateSportPages(m_ui->checkCreateSportPages->isChecked());
    row.SetStatAllLink(m_ui->checkStatAllLink->isChecked());
    row.SetStatTopLink(m_ui->checkStatTopLink->isChecked());
    return true;
}

// Saves in stages: build the row, ask about a missing sort, add or update, then close. Each
// refusal before the save returns with the dialog still open and its input intact.
void CSportDlg::OnOK() {
    CQBSport row;
    if (!BuildRow(row)) return;
    // Any answer but Yes returns to the first sort box with nothing saved.
    if (CSportEditor::LeavesStandingsUnsorted(row, m_headings.Selected()) &&
        MessageBox(nullptr, CSportEditor::kNoFirstSortQuestion, GetNoticeAppTitle(), MB_YESNO | MB_ICONQUESTION) !=
            IDYES) {
        m_sortBox[0]->setFocus();
        return;
    }
    CString error;
    const bool added = m_nEditMode != 1;
    const CStringArray headings = m_headings.Selected();
    bool fromDatabase = false, gone = false;
    // Update is given the loaded state beside the edited one, and can ask through the function
    // whether a column's controls are as they were loaded.
    const bool saved =
        added ? CSportEditor::Add(row, headings, m_lSportID, error, &m_loaded, &fromDatabase)
              : CSportEditor::Update(row, m_loaded, m_loadedHeadings, headings, error, &fromDatabase, &gone,
                                     [this](const char* pszColumn) { return m_shown.AsLoaded(pszColumn); });
    if (saved && added) m_loadedHeadings = headings;
    if (!saved) {
        // The dialog stays open after a refusal so that the entry can be corrected, unless the row
        // is gone.
        VkShowSaveRefusal(error, fromDatabase, m_ui->editSportName, "Validation Errors");
        // Nothing is left to edit.
        if (gone) {
            // Set before reject(), because SportDialog returns it in place of OK and so gets the
            // caller to read its list again.
            m_bRowGone = true;
            reject();
        }
        return;
    }
    if (!added) {
        // The answers to the save's questions are what was stored.
        m_strStatisticsTable = row.GetStatisticsTable();
        // After a successful update this text is only a notice; the dialog still closes with OK.
        if (!error.IsEmpty()) AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        accept();
        return;
    }
    if (row.GetStatistics()) {
        // Statistics are defined once the sport exists.
        OnStatistics();
        // BuildRow left the id out because the sport was new; the second save needs it, and the
        // table name the statistics dialog gave.
        row.SetID(m_lSportID);
        row.SetStatisticsTable(m_strStatisticsTable);
        // A failure here is only reported: the sport itself is already stored, so the dialog goes
        // on and ends with OK.
        if (!CSportEditor::UpdateRow(row, m_loaded, error)) AfxMessageBox("Statistics not saved:\r\n" + error);
    }
    // Comes last, when the sport and its statistics table name have been written. A failure is
    // shown but does not undo the sport.
    const CString failure = CSportEditor::AnnounceNewSport(m_lSportID);
    if (!failure.IsEmpty()) AfxMessageBox(failure, MB_OK);
    accept();
}

// Escape and the window's close button end here too, as well as Cancel. An edited sport keeps its
// statistics, since they belong to a stored row.
void CSportDlg::reject() {
    // Statistics that a sport being added got are not kept without it.
    if (m_nEditMode != 1) CSportEditor::DiscardStatistics(m_lSportID, m_strStatisticsTable);
    QDialog::reject();
}
