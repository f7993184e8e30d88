// CPrintBracketsDlg: the "Print Bracket(s)" pane. The user picks one
// playoff bracket of the current sport, or " <All>", and Print lays each
// out over the pages of the bracket workbook (CBracketReport); Clear picks
// " <All>".
#pragma once

#include <memory>

#include "desktop/ui/ReportPane.h"

namespace Ui {
class CPrintBracketsDlg;
}
class QComboBox;
class QPushButton;

class CPrintBracketsDlg : public CReportPane {
    Q_OBJECT
public:
    explicit CPrintBracketsDlg(QWidget* parent = nullptr);
    ~CPrintBracketsDlg() override;

    void FillLists() override { FillBrackets(); }
    // " <All>" and the names of the current sport's brackets, by name;
    // nothing chosen.
    void FillBrackets();
    // Print: the chosen brackets through one report run.
    void OnOK();
    // Clear: " <All>" becomes the choice.
    void OnCancel();

    QComboBox* BracketList() const;
    QPushButton* PrintButton() const;
    QPushButton* ClearButton() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::CPrintBracketsDlg> m_ui;
};
