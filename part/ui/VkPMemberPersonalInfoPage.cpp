#include "VkPMemberPersonalInfoPage.h"

CVkPMemberPersonalInfoPage::CVkPMemberPersonalInfoPage(QWidget* parent) : QWidget(parent) {}

CVkPMemberPersonalInfoPage::~CVkPMemberPersonalInfoPage() = default;

bool CVkPMemberPersonalInfoPage::OnInitDialog() { return true; }

bool CVkPMemberPersonalInfoPage::OnSave() { return true; }

void CVkPMemberPersonalInfoPage::UpdateFields() {}

void CVkPMemberPersonalInfoPage::AddMemberToTable(const CString&, const CString&) {}
