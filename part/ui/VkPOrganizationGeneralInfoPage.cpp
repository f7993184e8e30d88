#include "VkPOrganizationGeneralInfoPage.h"

CVkPOrganizationGeneralInfoPage::CVkPOrganizationGeneralInfoPage(QWidget* parent) : QWidget(parent) {}

CVkPOrganizationGeneralInfoPage::~CVkPOrganizationGeneralInfoPage() = default;

bool CVkPOrganizationGeneralInfoPage::OnInitDialog() { return true; }

bool CVkPOrganizationGeneralInfoPage::OnSave() { return true; }

void CVkPOrganizationGeneralInfoPage::UpdateFields() {}
