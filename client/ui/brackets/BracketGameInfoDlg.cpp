/*
 * Edits one game's teams, date, time and area and reports each user change to the owner. Team
 * changes go through OnTeamChanged with the text and the matching id; date, time and area changes
 * go out together through OnInformationChanged as one text. The owner loads a game through the Set
 * and Select methods, which must not echo back as edits. The date, time and area are muted by
 * m_bSetting, while the team combos listen only to signals that Qt sends for user actions. Create
 * fills the areas before the panel is first used.
 */
#include "client/ui/brackets/BracketGameInfoDlg.h"

#include <QtCore/QLocale>
#include <QtWidgets/QLineEdit>

#include "util/DateText.h"
#include "client/core/reports/GameSheetReport.h"
#include "platform/Notice.h"
#include "util/VkUFunctions.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_BracketGameInfoDlg.h"

namespace {

// The form of a game's time in its information text.
const char* const kTimeFormat = "h:mm AP";

// The zero date: a text that reads as a time alone.
bool IsZeroDate(const COleDateTime& dt) { return dt.GetYear() == 1899 && dt.GetMonth() == 12 && dt.GetDay() == 30; }

// Inserts an entry where the sorted list wants it (case ignored).
void InsertSorted(QComboBox* combo, const QString& text, long lData) {
    // Walks past entries that sort before or equal to the text, so equal names keep their order of
    // arrival. With "Bears" and "Hawks" listed, "eagles" goes in at 1.
    int at = 0;
    while (at < combo->count() && QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0) ++at;
    combo->insertItem(at, text, QVariant::fromValue<qlonglong>(lData));
}

// The entry whose text equals the text, case ignored; -1 when none.
int FindExact(const QComboBox* combo, const QString& text) {
    // With duplicate texts the first entry wins, and so does its id.
    for (int i = 0; i < combo->count(); ++i)
        if (QString::compare(combo->itemText(i), text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

// Puts back the earlier value instead of false, so an inner guard does not end an outer one.
// Copying is barred because the copy's destructor would lower the flag too early.
struct CBracketGameInfoDlg::Setting {
    explicit Setting(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~Setting() { m_flag = m_old; }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;
    bool& m_flag;
    bool m_old;
};

CBracketGameInfoDlg::CBracketGameInfoDlg(CBracketGameInfoOwner* pOwner, QWidget* pParent)
    : QDialog(pParent), m_ui(std::make_unique<Ui::CBracketGameInfoDlg>()), m_pOwner(pOwner) {
    m_ui->setupUi(this);
    // Dates and times show and read as the program writes them, whatever
    // the user's locale.
    m_ui->dateGame->setLocale(QLocale::c());
    m_ui->timeGame->setLocale(QLocale::c());
    // The starting values are set before the signals are connected, so they reach no owner.
    m_ui->dateGame->setDate(QDate::currentDate());
    m_ui->timeGame->setTime(QTime(12, 0));

    // activated and textEdited come only from the user, not from setEditText, so the owner can
    // load team names without raising m_bSetting.
    connect(m_ui->comboTeam1, &QComboBox::activated, this, [this] { OnTeamChanged(m_ui->comboTeam1, true); });
    connect(m_ui->comboTeam2, &QComboBox::activated, this, [this] { OnTeamChanged(m_ui->comboTeam2, false); });
    // lineEdit() is null for a combo that is not editable, so both team combos must stay editable
    // in the form.
    connect(m_ui->comboTeam1->lineEdit(), &QLineEdit::textEdited, this,
            [this] { OnTeamChanged(m_ui->comboTeam1, true); });
    connect(m_ui->comboTeam2->lineEdit(), &QLineEdit::textEdited, this,
            [this] { OnTeamChanged(m_ui->comboTeam2, false); });
    // Unlike the team signals, these also fire when the program sets a value, which is why
    // OnInformationChanged tests m_bSetting.
    connect(m_ui->dateGame, &QDateEdit::dateChanged, this, &CBracketGameInfoDlg::OnInformationChanged);
    connect(m_ui->timeGame, &QTimeEdit::timeChanged, this, &CBracketGameInfoDlg::OnInformationChanged);
    connect(m_ui->comboArea, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) OnInformationChanged();
    });
}

CBracketGameInfoDlg::~CBracketGameInfoDlg() = default;

QComboBox* CBracketGameInfoDlg::Team1Combo() const { return m_ui->comboTeam1; }
QComboBox* CBracketGameInfoDlg::Team2Combo() const { return m_ui->comboTeam2; }
QDateEdit* CBracketGameInfoDlg::DateEdit() const { return m_ui->dateGame; }
QTimeEdit* CBracketGameInfoDlg::TimeEdit() const { return m_ui->timeGame; }
QComboBox* CBracketGameInfoDlg::AreaCombo() const { return m_ui->comboArea; }

void CBracketGameInfoDlg::Create() {
    Setting setting(m_bSetting);
    m_ui->comboArea->clear();
    std::vector<CIdEntry> areas;
    CString error;
    if (!CGameSheetLists::LoadAreas(areas, error)) AfxMessageBox(error, MB_ICONERROR);
    for (const CIdEntry& area : areas) InsertSorted(m_ui->comboArea, ToQ(area.text), area.id);
    // Qt makes the first entry added to an empty combo current, so the selection is taken back
    // here.
    m_ui->comboArea->setCurrentIndex(-1);
    hide();
}

void CBracketGameInfoDlg::ClearTeams() {
    m_ui->comboTeam1->clear();
    m_ui->comboTeam2->clear();
}

void CBracketGameInfoDlg::AddTeam(long lTeamID, const CString& strName) {
    for (QComboBox* combo : {m_ui->comboTeam1, m_ui->comboTeam2}) {
        // Adding an entry to an empty combo can select it and overwrite the edit text, so the text
        // is saved and put back.
        const QString text = combo->currentText();
        InsertSorted(combo, ToQ(strName), lTeamID);
        combo->setEditText(text);
    }
}

void CBracketGameInfoDlg::SetTeam1Text(const CString& strText) { m_ui->comboTeam1->setEditText(ToQ(strText)); }
void CBracketGameInfoDlg::SetTeam2Text(const CString& strText) { m_ui->comboTeam2->setEditText(ToQ(strText)); }
void CBracketGameInfoDlg::LockTeam1(bool bLock) { m_ui->comboTeam1->setEnabled(!bLock); }
void CBracketGameInfoDlg::LockTeam2(bool bLock) { m_ui->comboTeam2->setEnabled(!bLock); }

bool CBracketGameInfoDlg::SetDate(const CString& strText) {
    const COleDateTime dt = ParseDateTimeText(strText);
    // A text with a time alone, such as "6:30 PM", reads as 12/30/1899 and is refused as a date.
    if (dt.GetStatus() != COleDateTime::valid || IsZeroDate(dt)) return false;
    Setting setting(m_bSetting);
    m_ui->dateGame->setDate(vku::ToQDate(dt));
    return true;
}

bool CBracketGameInfoDlg::SetTime(const CString& strText) {
    const COleDateTime dt = ParseDateTimeText(strText);
    // The reverse of SetDate: a text that carries a date is refused as a time.
    if (dt.GetStatus() != COleDateTime::valid || !IsZeroDate(dt)) return false;
    Setting setting(m_bSetting);
    m_ui->timeGame->setTime(QTime(dt.GetHour(), dt.GetMinute()));
    return true;
}

void CBracketGameInfoDlg::SelectArea(const CString& strText) {
    Setting setting(m_bSetting);
    // No match gives -1, which clears the selection.
    m_ui->comboArea->setCurrentIndex(FindExact(m_ui->comboArea, ToQ(strText)));
}

long CBracketGameInfoDlg::GetAreaID(const CString& strText) const {
    const int index = FindExact(m_ui->comboArea, ToQ(strText));
    if (index < 0) return -1;
    const long id = long(m_ui->comboArea->itemData(index).toLongLong());
    return id < 1 ? -1 : id;
}

CString CBracketGameInfoDlg::GetAreaText(long lAreaID) const {
    const long index = CVkUFunctions::FindItemDataInComboBox(lAreaID, m_ui->comboArea);
    return index < 0 ? CString() : ToC(m_ui->comboArea->itemText(int(index)));
}

// Date parts are not padded: March 7, 2003 at 18:30 on "Gym 1" gives "3/7/2003   6:30 PM   Gym 1".
// Without an area the text ends in the separator, so date and time keep their places.
CString CBracketGameInfoDlg::GameInformationText() const {
    const QDate date = m_ui->dateGame->date();
    const QString time = QLocale::c().toString(m_ui->timeGame->time(), kTimeFormat);
    const QString area = m_ui->comboArea->currentIndex() >= 0 ? m_ui->comboArea->currentText() : QString();
    return CString::Sprintf("%d/%d/%d", date.month(), date.day(), date.year()) + kInformationSeparator + ToC(time) +
           kInformationSeparator + ToC(area);
}

void CBracketGameInfoDlg::OnTeamChanged(QComboBox* combo, bool bTop) {
    if (!m_pOwner) return;
    const QString text = combo->currentText();
    // Searches by text instead of using the current index, which need not follow what is typed.
    // Typing "hawks" finds the entry "Hawks" and sends its id along with the text as typed.
    const int index = FindExact(combo, text);
    const long id = index >= 0 ? long(combo->itemData(index).toLongLong()) : -1;
    if (bTop) m_pOwner->SetTopTeam(ToC(text), id);
    else m_pOwner->SetBottomTeam(ToC(text), id);
}

void CBracketGameInfoDlg::OnInformationChanged() {
    if (m_bSetting || !m_pOwner) return;
    m_pOwner->SetGameInformation(GameInformationText());
}

// Only hides, so the same panel can serve the next clicked game.
void CBracketGameInfoDlg::reject() { hide(); }
