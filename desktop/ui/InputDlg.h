// The one-line prompt of both desktop programs, with a password mode in
// which every typed character shows as an asterisk. Its caption is "Input",
// or "Add Term" for the prompt "Term -".
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"

namespace Ui {
class CInputDlg;
}

class CInputDlg : public QDialog {
    Q_OBJECT
public:
    explicit CInputDlg(QWidget* parent = nullptr);
    ~CInputDlg() override;

    // Set by the caller before exec(): hidden typing, the text to edit and
    // the prompt. After OK, m_strValue holds what was typed; after Cancel it
    // keeps the caller's text.
    int m_bPassword = 0;
    CString m_strValue;
    CString m_strPrompt;
    // The most characters the value may have; 0 for no limit of ours.
    int m_nMaxLength = 0;

    int exec() override;
    void accept() override;

    // The edit (tests type into it).
    class QLineEdit* ValueEdit() const;
    // The box still shows the value it opened with (m_strValue as exec
    // found it).
    bool ValueAsOpened() const { return m_shown.AsLoaded("value"); }
    // After exec: OK was pressed with the box showing the value it opened
    // with.
    bool AcceptedAsOpened() const { return m_bAcceptedAsOpened; }

private:
    std::unique_ptr<Ui::CInputDlg> m_ui;
    CShownAtLoad m_shown;
    bool m_bAcceptedAsOpened = false;
};
