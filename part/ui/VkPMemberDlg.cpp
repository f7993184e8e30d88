#include "VkPMemberDlg.h"

CVkPMemberDlg::CVkPMemberDlg(QWidget* parent) : QDialog(parent) {}

CVkPMemberDlg::~CVkPMemberDlg() = default;

void CVkPMemberDlg::SetDatabases(CDatabase* pDatabase, CDatabase* pOptionsDatabase) {
    m_pDatabase = pDatabase;
    m_pOptionsDatabase = pOptionsDatabase;
}

bool CVkPMemberDlg::OnSave() { return false; }

void CVkPMemberDlg::AddFamilyMember(int, const CString&) {}
