// The game report pane: a range of days on the calendar (up to 356), a
// facility and one of its playing areas or " <All>"; "Print" prints the
// coming games of those areas (CGameReport), "Clear" empties the choices.
// Neither button closes the pane.
#pragma once

#include <memory>

#include "desktop/ui/ReportPane.h"

namespace Ui {
class CGameReportDlg;
}
class CRangeCalendarCtrl;
class QComboBox;
class QPushButton;

class CGameReportDlg : public CReportPane {
    Q_OBJECT
public:
    static constexpr int kMaxDays = 356;

    explicit CGameReportDlg(QWidget* parent = nullptr);
    ~CGameReportDlg() override;

    CRangeCalendarCtrl* Calendar() const;
    QComboBox* FacilityCombo() const;
    QComboBox* AreaCombo() const;
    QPushButton* PrintButton() const;
    QPushButton* ClearButton() const;

public slots:
    // Refills the facility list.
    void LoadFacilities();
    void OnSelChangeFacility();
    void OnOK();
    void OnCancel();

protected:
    // Each showing reads the facilities anew (they are added and deleted
    // while the pane lives), keeping the chosen facility and area.
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CGameReportDlg> m_ui;
};
