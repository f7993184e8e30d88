#include "VkTable.h"

CString VkDatabaseErrorText(const CDBException* e) {
    return CString::Sprintf("%d : %s - \"%s\"", static_cast<int>(e->m_nRetCode), e->m_strError, e->m_strStateNativeOrigin);
}
