// The "Time Frame" dialog of the day/time access page: a start and an end
// time (hour, minute and AM/PM, each chosen from a list), the days it
// applies to and whether it is off-peak. The page sets the time range
// before showing it and reads the choice after OK; OK refuses a missing
// time choice with a balloon at that list.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "desktop/core/VkUDayTime.h"

class QCheckBox;
class QComboBox;

namespace Ui {
class CVkUTimeFrameDlg;
}

class CVkUTimeFrameDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVkUTimeFrameDlg(QWidget* parent = nullptr);
    ~CVkUTimeFrameDlg() override;

    // The page's time range (VkUTimeRange); set before exec().
    int m_nTimeRange = VKU_RANGE_15_MINUTES;

    int exec() override;
    void accept() override;

    // What was chosen (after OK).
    VkUTimeFrameChoice GetChoice() const;

    // The controls (tests): 0 start hour, 1 start minute, 2 start AM/PM,
    // 3 end hour, 4 end minute, 5 end AM/PM.
    QComboBox* TimeCombo(int nWhich) const;
    QCheckBox* DayCheck(int nDay) const;
    QCheckBox* OffPeakCheck() const;

    // Fills the lists for the time range (exec does this first).
    void Prepare();

private:
    std::unique_ptr<Ui::CVkUTimeFrameDlg> m_ui;
};
