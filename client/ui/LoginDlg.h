// The login before the main window: user ID, password, term and sport.
// OK logs the user in and fills the application state; a user whose rights
// ask for it must first change the password (Cancel there leaves the user
// logged out, at this dialog).
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

namespace Ui {
class CLoginDlg;
}
class QComboBox;
class QLineEdit;

class CLoginDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLoginDlg(QWidget* parent = nullptr);
    ~CLoginDlg() override;

    // The controls (tests drive them).
    QLineEdit* UserIDEdit() const;
    QLineEdit* PasswordEdit() const;
    QComboBox* TermCombo() const;
    QComboBox* SportCombo() const;

public slots:
    void OnSelchangeTerm();
    void OnOK();

private:
    std::unique_ptr<Ui::CLoginDlg> m_ui;
};
