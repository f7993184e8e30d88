/*
 * Fills the About box once, in its constructor: each listed file in the given folder is asked for
 * its product version, which goes into a member and from there into its edit field.
 */
#include "AboutDlg.h"

#include "FileVersionInfo.h"
#include "VkUQtText.h"
#include "ui_AboutDlg.h"

CAboutDlg::CAboutDlg(const CString& strFolder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAboutDlg>()) {
    m_ui->setupUi(this);
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CAboutDlg::accept);
    CFileVersionInfo info;
    // The files of the program folder, by their names on this system.
    const struct {
        const char* file;
        CString* member;
    } files[] = {{"QbClient", &m_strClientVersion}, {"VkQbWeb", &m_strWebVersion},
                 {"libVkCalView.so", &m_strCalViewVersion}, {"libVkPart.so", &m_strPartVersion},
                 {"libVkUtil.so", &m_strUtilVersion}};
    // A file that is missing or has no readable version leaves its member empty, so its field is
    // blank and the other files are still read.
    for (const auto& f : files)
        if (info.Create(strFolder + "/" + f.file)) *f.member = info.GetProductVersion();
    m_strWorkingFolder = strFolder;
    m_ui->editClient->setText(ToQ(m_strClientVersion));
    m_ui->editCalView->setText(ToQ(m_strCalViewVersion));
    m_ui->editPart->setText(ToQ(m_strPartVersion));
    m_ui->editUtil->setText(ToQ(m_strUtilVersion));
    m_ui->editWeb->setText(ToQ(m_strWebVersion));
    m_ui->editFolder->setText(ToQ(m_strWorkingFolder));
}

// Defined here because the header only forward-declares Ui::CAboutDlg, and unique_ptr needs the
// complete type to delete it.
CAboutDlg::~CAboutDlg() = default;
