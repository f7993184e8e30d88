// The About box: the versions of the program and of its companion files in
// the program folder, and the program folder itself.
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
    explicit CAboutDlg(QWidget* parent = nullptr);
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
