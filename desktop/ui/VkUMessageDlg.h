// A small message dialog whose title, text and button captions the host
// sets before showing it. exec() gives QDialog::Accepted for the OK button
// and QDialog::Rejected for the Cancel button.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"

class QLabel;
class QPushButton;

namespace Ui {
class CVkUMessageDlg;
}

class CVkUMessageDlg : public QDialog {
    Q_OBJECT
public:
    explicit CVkUMessageDlg(QWidget* parent = nullptr);
    ~CVkUMessageDlg() override;

    CString m_strTitle = "Message";
    CString m_strOKCaption = "OK";
    CString m_strCancelCaption = "Cancel";
    CString m_strMessage;

    // Shows the members in the window, then runs the dialog.
    int exec() override;
    // Shows the members in the window (exec does this first).
    void ShowMembers();

    QLabel* MessageLabel() const;
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;

private:
    std::unique_ptr<Ui::CVkUMessageDlg> m_ui;
};
