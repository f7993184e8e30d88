/*
 * Edits one day of play: a name, a number of weeks, a frequency, ticked weekdays and a start date,
 * with a grid of the dates that come from them. exec() fills the dialog through OnInitDialog, from
 * the stored record in edit mode and with defaults otherwise. Saving collects the fields with
 * TakeFields and the rows with GridDates, then hands both to CDaysOfPlayLogic. In edit mode the
 * snapshot taken by RememberShown tells the save what still shows as loaded, so it has to be taken
 * after the fields and the dates are filled.
 */
#include "client/ui/setup/DaysOfPlayDlg.h"

#include <QtGui/QGuiApplication>

#include "uikit/BalloonTip.h"
#include "desktop/ui/EditDialogSupport.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "platform/Notice.h"
#include "uikit/NumericEditCtrl.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/VkUWaitCursor.h"
#include "ui_DaysOfPlayDlg.h"

namespace {

// The values must follow the order of the AddColumn calls in the constructor and of the cells
// given to AppendRow.
enum { kPlayDateColumn = 0, kIndexColumn = 1 };

// Doesn't look at the status: ShowForm and ShowDates check for a valid date before they call it.
QDateTime ToQDateTime(const COleDateTime& d) {
    return QDateTime(QDate(d.GetYear(), d.GetMonth(), d.GetDay()), QTime(d.GetHour(), d.GetMinute(), d.GetSecond()));
}

COleDateTime FromQDateTime(const QDateTime& d) {
    if (!d.isValid()) return COleDateTime::WithStatus(COleDateTime::invalid);
    return COleDateTime(d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                        d.time().second());
}

}  // namespace

CDaysOfPlayDlg::CDaysOfPlayDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CDaysOfPlayDlg>()) {
    m_ui->setupUi(this);
    VkLimitToColumn(m_ui->editName, "qb_day_of_plays", "dop_name");
    m_ui->editMaxWeeks->SetDecimals(0);
    m_ui->editMaxWeeks->SetRange(0, 9999);
    m_ui->editMaxWeeks->SetIntValue(0);
    // The fixed form the program writes, whatever the user's locale.
    m_ui->dateStart->setLocale(QLocale::c());
    m_ui->dateStart->setDisplayFormat("MM/dd/yyyy");
    m_ui->dateStart->setDate(QDate::currentDate());

    CDataGridCtrl* grid = m_ui->grid;
    grid->AddColumn("Date");
    grid->AddColumn("Index");
    grid->SetColumnFormat(kPlayDateColumn, "MM/DD/YYYY");
    grid->SetColumnWidth(kPlayDateColumn, 120);
    grid->SetColumnWidth(kIndexColumn, 60);
    grid->SetColumnLocked(kIndexColumn, true);

    connect(m_ui->buttonApplyDates, &QPushButton::clicked, this, &CDaysOfPlayDlg::OnApplyDates);
    connect(m_ui->buttonAddDate, &QPushButton::clicked, this, &CDaysOfPlayDlg::OnAddDate);
    connect(m_ui->buttonSave, &QPushButton::clicked, this, &CDaysOfPlayDlg::OnSave);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CDaysOfPlayDlg::OnOK);
    // Escape ends in the same virtual reject(), so it follows the "Next >>" path of a new season
    // too.
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CDaysOfPlayDlg::reject);
}

CDaysOfPlayDlg::~CDaysOfPlayDlg() = default;

CDataGridCtrl* CDaysOfPlayDlg::Grid() const { return m_ui->grid; }

QPushButton* CDaysOfPlayDlg::Button(const char* name) const { return findChild<QPushButton*>(name); }

int CDaysOfPlayDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

void CDaysOfPlayDlg::OnInitDialog() {
    // The default choice; ShowForm leaves it alone when the stored frequency is not 0, 1 or 2.
    m_ui->radioWeekly->setChecked(true);
    if (m_nMode == VK_MODE_EDIT) {
        m_ui->grid->SetSortingEnabled(false);
        CDayOfPlayForm form;
        bool found = false;
        std::vector<CDayOfPlayDate> dates;
        CString error;
        if (!CDaysOfPlayLogic::Load(m_nDayOfPlayID, form, found, dates, error, &m_loaded)) AfxMessageBox(error, MB_OK);
        if (found) {
            ShowForm(form);
            EnableDates(true);
            m_ui->buttonOK->setText("Save");
            m_ui->buttonCancel->setText("Cancel");
            m_ui->buttonSave->hide();
        }
        ShowDates(dates);
        // After ShowDates, since the snapshot includes the text of the grid's rows.
        if (found) RememberShown();
    } else {
        EnableDates(false);
        m_ui->buttonOK->setText("Add Another");
        m_ui->buttonCancel->setText(m_nMode == VK_MODE_NEW_SEASON ? "Next >>" : "Close");
        // "Next >>" saves through reject() here, so a separate save button isn't needed.
        if (m_nMode == VK_MODE_NEW_SEASON) m_ui->buttonSave->hide();
    }
}

// ---- fields and dates

void CDaysOfPlayDlg::RememberShown() {
    const CDataGridCtrl* grid = m_ui->grid;
    m_shown.Remember({{"dop_name", m_ui->editName},
                      {"game_sets", m_ui->editMaxWeeks},
                      {"frequency", m_ui->radioWeekly},
                      {"frequency", m_ui->radioBiWeekly},
                      {"frequency", m_ui->radioMonthly},
                      {"sunday", m_ui->checkSunday},
                      {"monday", m_ui->checkMonday},
                      {"tuesday", m_ui->checkTuesday},
                      {"wednesday", m_ui->checkWednesday},
                      {"thursday", m_ui->checkThursday},
                      {"friday", m_ui->checkFriday},
                      {"saturday", m_ui->checkSaturday},
                      {"start_date", m_ui->dateStart}},
                     {{kDatesShown, [grid] {
                           // One line per row, date and index split by a tab, so an added, removed
                           // or edited row gives a different text.
                           QString shown;
                           for (int r = 0; r < grid->RowCount(); ++r)
                               shown += grid->CellText(r, kPlayDateColumn) + '\t' + grid->CellText(r, kIndexColumn) + '\n';
                           return shown;
                       }}});
}

void CDaysOfPlayDlg::ShowForm(const CDayOfPlayForm& form) {
    m_ui->editName->setText(ToQ(form.name));
    m_ui->editMaxWeeks->SetIntValue(form.maxWeeks);
    QRadioButton* radios[] = {m_ui->radioWeekly, m_ui->radioBiWeekly, m_ui->radioMonthly};
    // The stored number is the index of the radio button: 1 ticks radioBiWeekly, while -1, which
    // TakeFields gives when none is ticked, changes nothing.
    if (form.frequency >= 0 && form.frequency < 3) radios[form.frequency]->setChecked(true);
    QCheckBox* checks[] = {m_ui->checkSunday,   m_ui->checkMonday, m_ui->checkTuesday, m_ui->checkWednesday,
                           m_ui->checkThursday, m_ui->checkFriday, m_ui->checkSaturday};
    // weekdays[0] is Sunday and weekdays[6] Saturday; TakeFields lists the boxes in the same order
    // and the two must stay alike.
    for (int d = 0; d < 7; ++d) checks[d]->setChecked(form.weekdays[d]);
    if (form.startDate.GetStatus() == COleDateTime::valid) m_ui->dateStart->setDate(ToQDateTime(form.startDate).date());
}

bool CDaysOfPlayDlg::TakeFields(CDayOfPlayForm& form) {
    bool ok = false;
    // Parsed before the form is touched, so a refusal leaves the form as it was. Empty text fails
    // here as well.
    const int maxWeeks = m_ui->editMaxWeeks->text().trimmed().toInt(&ok);
    if (!ok) {
        AfxMessageBox("Please enter an integer.", MB_OK | MB_ICONEXCLAMATION);
        m_ui->editMaxWeeks->setFocus();
        m_ui->editMaxWeeks->selectAll();
        return false;
    }
    form.name = ToC(m_ui->editName->text());
    form.maxWeeks = maxWeeks;
    form.frequency = m_ui->radioWeekly->isChecked()     ? VK_DOP_WEEKLY
                     : m_ui->radioBiWeekly->isChecked() ? VK_DOP_BIWEEKLY
                     : m_ui->radioMonthly->isChecked()  ? VK_DOP_MONTHLY
                                                        : -1;
    const QCheckBox* checks[] = {m_ui->checkSunday,   m_ui->checkMonday, m_ui->checkTuesday, m_ui->checkWednesday,
                                 m_ui->checkThursday, m_ui->checkFriday, m_ui->checkSaturday};
    for (int d = 0; d < 7; ++d) form.weekdays[d] = checks[d]->isChecked();
    form.startDate = FromQDateTime(QDateTime(m_ui->dateStart->date(), QTime(0, 0)));
    return true;
}

void CDaysOfPlayDlg::ShowDates(const std::vector<CDayOfPlayDate>& dates) {
    for (const CDayOfPlayDate& d : dates) {
        // An invalid date becomes an empty cell instead of going through ToQDateTime.
        const QVariant date = d.date.GetStatus() == COleDateTime::valid ? QVariant(ToQDateTime(d.date)) : QVariant();
        m_ui->grid->AppendRow({date, qlonglong(d.index)});
    }
}

std::vector<CDayOfPlayDate> CDaysOfPlayDlg::GridDates() const {
    std::vector<CDayOfPlayDate> dates;
    const CDataGridCtrl* grid = m_ui->grid;
    for (int r = 0; r < grid->RowCount(); ++r) {
        const QVariant value = grid->CellValue(r, kPlayDateColumn);
        CDayOfPlayDate d;
        // Cells filled by the dialog hold a date value; other content is read as text by
        // ParseDate.
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
            d.date = FromQDateTime(grid->CellDateTime(r, kPlayDateColumn));
        else
            d.date = CDaysOfPlayLogic::ParseDate(ToC(value.toString()));
        d.index = grid->CellValue(r, kIndexColumn).toLongLong();
        dates.push_back(d);
    }
    return dates;
}

void CDaysOfPlayDlg::EnableDates(bool enable) {
    m_ui->grid->setEnabled(enable);
    m_ui->buttonAddDate->setEnabled(enable);
}

// ---- the buttons

void CDaysOfPlayDlg::OnApplyDates() {
    CDayOfPlayForm form;
    if (!TakeFields(form)) return;
    WaitCursor wait;
    m_strDOPName = form.name;
    // The rows in the grid are replaced, those added by hand included. This comes after
    // TakeFields, so a bad week count keeps them.
    m_ui->grid->RemoveAllRows();
    ShowDates(CDaysOfPlayLogic::GenerateDates(form));
    EnableDates(true);
    // Generated in date order.
    m_ui->grid->SetSortingEnabled(true);
    m_ui->grid->SortByColumn(kPlayDateColumn, true);
    if (m_ui->grid->RowCount() > 0) m_ui->grid->SelectRow(0);
}

void CDaysOfPlayDlg::OnAddDate() {
    // With sorting off the new row stays at the bottom, where the index from AppendRow points. Its
    // "Index" cell gets -1, as the date wasn't generated.
    m_ui->grid->SetSortingEnabled(false);
    const int row = m_ui->grid->AppendRow({QDateTime::currentDateTime(), qlonglong(-1)});
    m_ui->grid->SelectRow(row);
}

bool CDaysOfPlayDlg::Save() {
    // Ends an open cell edit first, so that GridDates sees the text being typed.
    m_ui->grid->FinishEdit();
    CDayOfPlayForm form;
    if (!TakeFields(form)) return false;
    // An empty grid is filled from the fields, so saving straight after entering them still sends
    // the generated dates.
    if (m_ui->grid->RowCount() == 0) OnApplyDates();
    m_strDOPName = form.name;
    if (m_nMode == VK_MODE_EDIT) {
        // Lets the save ask, column by column, whether a control still shows what was loaded; the
        // dates are answered for as a whole.
        form.keepStored = [this](const char* pszColumn) { return m_shown.AsLoaded(pszColumn); };
        form.keepDates = m_shown.AsLoaded(kDatesShown);
    }
    CString error;
    bool fromDatabase = false, stale = false;
    if (!CDaysOfPlayLogic::Save(g_lSportID, m_nMode != VK_MODE_EDIT, m_nDayOfPlayID, form, GridDates(), error,
                                &m_loaded, &fromDatabase, &stale)) {
        VkShowSaveRefusal(error, fromDatabase, this, CDaysOfPlayLogic::kValidationTitle);
        // Only after the refusal has been shown, since ReadAgain replaces the entered values or
        // closes the dialog.
        if (stale) ReadAgain();
        return false;
    }
    m_bSavedAny = true;
    return true;
}

void CDaysOfPlayDlg::ReadAgain() {
    CDayOfPlayForm form;
    bool found = false;
    std::vector<CDayOfPlayDate> dates;
    CString error;
    // A failed read leaves the fields and rows as they are.
    if (!CDaysOfPlayLogic::Load(m_nDayOfPlayID, form, found, dates, error, &m_loaded)) return;
    // Deleted: nothing is left to edit.
    if (!found) {
        m_bRowGone = true;
        // Outside a new season reject() closes without another save.
        reject();
        return;
    }
    ShowForm(form);
    // ShowDates only appends, so the old rows have to go first.
    m_ui->grid->RemoveAllRows();
    ShowDates(dates);
    // What shows now is the stored row: a control set back to what the
    // dialog showed before is a change over it.
    RememberShown();
}

void CDaysOfPlayDlg::ClearForNext() {
    m_ui->grid->RemoveAllRows();
    EnableDates(false);
    m_ui->editName->clear();
    m_ui->editMaxWeeks->SetIntValue(0);
    // An empty name keeps reject() from saving the cleared form when "Next >>" is pressed now.
    // Frequency, weekdays and start date stay for the next entry.
    m_strDOPName.Empty();
    m_ui->editName->setFocus();
}

void CDaysOfPlayDlg::OnSave() {
    if (Save()) accept();
}

void CDaysOfPlayDlg::OnOK() {
    if (!Save()) return;
    if (m_nMode == VK_MODE_EDIT) accept();
    else ClearForNext();
}

void CDaysOfPlayDlg::reject() {
    // m_strDOPName is filled by OnApplyDates or Save and emptied by ClearForNext, so it marks an
    // entry not yet finished. A failed save keeps the dialog open with that entry.
    if (m_nMode == VK_MODE_NEW_SEASON && !m_strDOPName.IsEmpty() && !Save()) return;
    QDialog::reject();
}
