/*
 * Turns the chosen list positions, day boxes and off-peak box into a VkUTimeFrameChoice and lets
 * OK close the dialog only when MissingChoice reports nothing. The hour and AM/PM lists are filled
 * once, in the constructor, and begin without a selection. The minute lists depend on m_nTimeRange
 * and are rebuilt by each exec(), so on a second run of the same object the minutes go back to
 * their first item while the other choices stay.
 */
#include "desktop/ui/VkUTimeFrameDlg.h"

#include "uikit/BalloonTip.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_VkUTimeFrameDlg.h"

using vku::ToQ;

CVkUTimeFrameDlg::CVkUTimeFrameDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CVkUTimeFrameDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CVkUTimeFrameDlg::accept);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CVkUTimeFrameDlg::reject);
    for (QComboBox* hours : {m_ui->comboStartHour, m_ui->comboEndHour}) {
        for (int hour = 1; hour <= 12; ++hour) hours->addItem(QString::number(hour));
        // Adding the first item makes a combo box select it; -1 takes that back, so an hour the
        // user never chose reaches GetChoice as -1.
        hours->setCurrentIndex(-1);
    }
    for (QComboBox* amPm : {m_ui->comboStartAmPm, m_ui->comboEndAmPm}) {
        amPm->addItems({"AM", "PM"});
        amPm->setCurrentIndex(-1);
    }
    for (int day = 0; day < CVkUAccessGrid::kDays; ++day) DayCheck(day)->setChecked(true);
    m_ui->checkOffPeak->setChecked(false);
    Prepare();
}

CVkUTimeFrameDlg::~CVkUTimeFrameDlg() = default;

void CVkUTimeFrameDlg::Prepare() {
    for (QComboBox* minutes : {m_ui->comboStartMinute, m_ui->comboEndMinute}) {
        // Without this, the Prepare() in exec() would append to the items the constructor's call
        // already added.
        minutes->clear();
        for (const CString& item : CVkUTimeFrameChoice::MinuteItems(m_nTimeRange)) minutes->addItem(ToQ(item));
        minutes->setCurrentIndex(0);
    }
}

int CVkUTimeFrameDlg::exec() {
    Prepare();
    return QDialog::exec();
}

VkUTimeFrameChoice CVkUTimeFrameDlg::GetChoice() const {
    VkUTimeFrameChoice choice;
    // These are list positions, not clock values: hour 1 is 0, hour 12 is 11, AM is 0 and PM is 1.
    choice.startHour = m_ui->comboStartHour->currentIndex();
    choice.startMinute = m_ui->comboStartMinute->currentIndex();
    choice.startAmPm = m_ui->comboStartAmPm->currentIndex();
    choice.endHour = m_ui->comboEndHour->currentIndex();
    choice.endMinute = m_ui->comboEndMinute->currentIndex();
    choice.endAmPm = m_ui->comboEndAmPm->currentIndex();
    for (int day = 0; day < CVkUAccessGrid::kDays; ++day) choice.days[day] = DayCheck(day)->isChecked();
    choice.offPeak = m_ui->checkOffPeak->isChecked();
    return choice;
}

void CVkUTimeFrameDlg::accept() {
    int which = -1;
    // MissingChoice and TimeCombo must number the six lists alike, since the number it returns
    // picks the list that gets the balloon and the focus.
    const CString missing = CVkUTimeFrameChoice::MissingChoice(GetChoice(), &which);
    if (!missing.IsEmpty()) {
        CBalloonTip::Launch(ToQ(missing), QString(), TimeCombo(which), CBalloonTip::Error, 4000);
        TimeCombo(which)->setFocus();
        return;
    }
    QDialog::accept();
}

QComboBox* CVkUTimeFrameDlg::TimeCombo(int nWhich) const {
    QComboBox* combos[] = {m_ui->comboStartHour, m_ui->comboStartMinute, m_ui->comboStartAmPm,
                           m_ui->comboEndHour,   m_ui->comboEndMinute,   m_ui->comboEndAmPm};
    return nWhich >= 0 && nWhich < 6 ? combos[nWhich] : nullptr;
}

// Day 0 is Sunday, and GetChoice stores the boxes in choice.days in this same order.
QCheckBox* CVkUTimeFrameDlg::DayCheck(int nDay) const {
    QCheckBox* checks[] = {m_ui->checkSunday,   m_ui->checkMonday, m_ui->checkTuesday, m_ui->checkWednesday,
                           m_ui->checkThursday, m_ui->checkFriday, m_ui->checkSaturday};
    return nDay >= 0 && nDay < CVkUAccessGrid::kDays ? checks[nDay] : nullptr;
}

QCheckBox* CVkUTimeFrameDlg::OffPeakCheck() const { return m_ui->checkOffPeak; }
