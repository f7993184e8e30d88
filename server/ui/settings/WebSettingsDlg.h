// The pane of the explorer node "Web Settings": how the generated site is
// handed over (the upload program, an external program, or not at all),
// the upload account, the pages folder, the contact and company lines of
// every page and the order of the league pages. "Update" checks and saves
// those the user changed (g_WebSettings changes once the database took
// them; a field that still shows what it showed at load leaves its value
// as stored), "Cancel" reads the stored ones again; the pane stays open. The
// upload password is shown masked only. What is checked and written is
// CWebSettingsSave's.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>

#include "desktop/ui/ShownAtLoad.h"
#include "server/core/shell/ServerState.h"

namespace Ui {
class CWebSettingsDlg;
}
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CWebSettingsDlg : public QWidget {
    Q_OBJECT
public:
    explicit CWebSettingsDlg(QWidget* parent = nullptr);
    ~CWebSettingsDlg() override;

    // The pane's settings as stored now (g_WebSettings takes them) into the
    // fields (also at construction and on Cancel), and the fields enabled for
    // its transfer kind; they are what a save compares with.
    void OnInitDialog();
    // The settings as the pane read or last saved them, with the values the
    // fields hold.
    CQBWebSettingsValue FieldValues() const;

    QButtonGroup* TransferGroup() const;
    QLineEdit* HostNameEdit() const;
    QCheckBox* SSLCheck() const;
    QLineEdit* LoginNameEdit() const;
    QLineEdit* LoginPasswordEdit() const;
    QLineEdit* UploadDirectoryEdit() const;
    QLineEdit* ProgramPathEdit() const;
    QLineEdit* CommandLineEdit() const;
    QLineEdit* PageDirectoryEdit() const;
    QLineEdit* ContactNameEdit() const;
    QLineEdit* EmailAddressEdit() const;
    QLineEdit* HomePageEdit() const;
    QLineEdit* CompanyNameEdit() const;
    QComboBox* SortCombo() const;
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;

public slots:
    void OnOK();
    void OnCancel();
    // A transfer kind was chosen: its fields are enabled, the others not.
    void OnTransferKind();
    void OnBrowseProgram();
    void OnBrowsePages();

private:
    void ShowValues(const CQBWebSettingsValue& values);
    void EnableForTransfer(int nFtpOption);
    // Remembers what each field shows now, by the column it writes.
    void RememberShown();

    std::unique_ptr<Ui::CWebSettingsDlg> m_ui;
    QButtonGroup* m_transfer = nullptr;
    // The settings as the pane read or last saved them.
    CQBWebSettingsValue m_loaded;
    // What the fields showed when m_loaded was read or last saved.
    CShownAtLoad m_shown;
};
