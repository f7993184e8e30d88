// The pick-one list: a prompt above a sorted list. With the prompt "Select a
// Sub-Heading -" the choices are the pieces of m_strList between ","; with
// any other prompt the list stays empty. OK (or a double click on a choice)
// leaves the chosen text in m_strSelection.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"

namespace Ui {
class CListSelectDlg;
}
class QListWidget;

class CListSelectDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kSubHeadingPrompt = "Select a Sub-Heading -";

    explicit CListSelectDlg(QWidget* parent = nullptr);
    ~CListSelectDlg() override;

    // Set by the caller; m_strSelection is the choice after OK.
    CString m_strList;
    CString m_strPrompt;
    CString m_strSelection;

    // Shows the prompt and fills the list.
    void OnInitDialog();
    int exec() override;
    void accept() override;

    QListWidget* List() const;

private slots:
    void OnDblclkList();

private:
    std::unique_ptr<Ui::CListSelectDlg> m_ui;
};
