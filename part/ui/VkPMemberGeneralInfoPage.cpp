#include "VkPMemberGeneralInfoPage.h"

CVkPMemberGeneralInfoPage::CVkPMemberGeneralInfoPage(QWidget* parent) : QWidget(parent) {}

CVkPMemberGeneralInfoPage::~CVkPMemberGeneralInfoPage() = default;

bool CVkPMemberGeneralInfoPage::OnInitDialog() { return true; }

bool CVkPMemberGeneralInfoPage::OnSave() { return true; }

void CVkPMemberGeneralInfoPage::UpdateFields() {}
