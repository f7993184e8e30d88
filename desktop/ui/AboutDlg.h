// The About box: the versions of the programs and shared libraries of the
// suite found in a program folder. The desktop program's box also shows that
// folder and where to find help; the administration program's shows its own
// program's version in place of the desktop program's.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"

namespace Ui {
class CAboutDlg;
}

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    enum Program { Client, Server };
    // strFolder: the program folder of the running program; program: which
    // program's box this is.
    explicit CAboutDlg(const CString& strFolder, QWidget* parent = nullptr, Program program = Client);
    ~CAboutDlg() override;

    // The running program's version (QbClient or QbServer).
    CString m_strProgramVersion;
    CString m_strCalViewVersion;
    CString m_strWebVersion;
    CString m_strWorkingFolder;
    CString m_strPartVersion;
    CString m_strUtilVersion;

private:
    std::unique_ptr<Ui::CAboutDlg> m_ui;
};
