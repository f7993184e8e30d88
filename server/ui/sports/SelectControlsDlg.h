// The choice of a sport's game sheet and score card among the stored
// spreadsheet controls. The caller sets the ids chosen so far and reads them
// back after OK: the chosen control's id, 0 for "<none>", -1 when nothing is
// chosen.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

namespace Ui {
class CSelectControlsDlg;
}
class QComboBox;

class CSelectControlsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kNone = "<none>";

    explicit CSelectControlsDlg(QWidget* parent = nullptr);
    ~CSelectControlsDlg() override;

    long m_nGameSheetID = -1;
    long m_nScoreCardID = -1;

    // Fills both lists from the stored controls and selects the ids given
    // ("<none>" for an id that names no control). False, after telling the
    // user with the database's text, when the controls cannot be read
    // (exec then ends at once, choosing nothing).
    bool OnInitDialog();
    int exec() override;
    void accept() override;

    QComboBox* GameSheetList() const;
    QComboBox* ScoreCardList() const;

private:
    std::unique_ptr<Ui::CSelectControlsDlg> m_ui;
};
