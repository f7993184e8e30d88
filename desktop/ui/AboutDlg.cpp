/*
 * Fills the About box once, in the constructor: the program argument chooses the texts and hides
 * some widgets, then product versions are read from files in strFolder into the members and copied
 * to the edit boxes.
 */
#include "desktop/ui/AboutDlg.h"

#include "desktop/core/FileVersionInfo.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_AboutDlg.h"

CAboutDlg::CAboutDlg(const CString& strFolder, QWidget* parent, Program program)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CAboutDlg::accept);
    const char* programName = program == Server ? "QbServer" : "QbClient";
    if (program == Server) {
        setWindowTitle("About QbServer");
        m_ui->labelProgram->setText("QbServer:");
        m_ui->labelFolder->setVisible(false);
        m_ui->editFolder->setVisible(false);
        m_ui->groupSupport->setVisible(false);
    }
    CFileVersionInfo info;
    // The files of the program folder, by their names on this system.
    const struct {
        const char* file;
        CString* member;
    } files[] = {{programName, &m_strProgramVersion}, {"VkQbWeb", &m_strWebVersion},
                 {"libVkCalView.so", &m_strCalViewVersion}, {"libVkPart.so", &m_strPartVersion},
                 {"libVkUtil.so", &m_strUtilVersion}};
    // A file whose version information cannot be read leaves its member an empty string, so its
    // box is blank and the loop goes on. For Server the first path is strFolder + "/QbServer".
    for (const auto& f : files)
        if (info.Create(strFolder + "/" + f.file)) *f.member = info.GetProductVersion();
    m_strWorkingFolder = strFolder;
    m_ui->editProgram->setText(ToQ(m_strProgramVersion));
    m_ui->editCalView->setText(ToQ(m_strCalViewVersion));
    m_ui->editPart->setText(ToQ(m_strPartVersion));
    m_ui->editUtil->setText(ToQ(m_strUtilVersion));
    m_ui->editWeb->setText(ToQ(m_strWebVersion));
    m_ui->editFolder->setText(ToQ(m_strWorkingFolder));
    adjustSize();
}

CAboutDlg::~CAboutDlg() = default;
