// The About box: the versions of the programs and shared libraries of the
// suite found in a program folder, and that folder itself.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "CString.h"

namespace Ui {
class CAboutDlg;
}

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // strFolder: the program folder of the running program.
    explicit CAboutDlg(const CString& strFolder, QWidget* parent = nullptr);
    ~CAboutDlg() override;

    CString m_strClientVersion;
    CString m_strCalViewVersion;
    CString m_strWebVersion;
    CString m_strWorkingFolder;
    CString m_strPartVersion;
    CString m_strUtilVersion;

private:
    std::unique_ptr<Ui::CAboutDlg> m_ui;
};
