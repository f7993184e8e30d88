#include "VkPMemberContractPage.h"

CVkPMemberContractPage::CVkPMemberContractPage(QWidget* parent) : QWidget(parent) {}

CVkPMemberContractPage::~CVkPMemberContractPage() = default;

bool CVkPMemberContractPage::OnInitDialog() {
    m_arrAddedIndexes.clear();
    return true;
}
