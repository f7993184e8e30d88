#include "ImportEngine.h"

#include <fstream>
#include <iostream>

bool ImportParticipants(CString strTemplateName, CString strFileName, std::ostream& out, int) {
    std::ifstream file(strFileName.GetString(), std::ios::binary);
    if (!file) {
        out << CString::Sprintf("Could not open import file '%s'", strFileName).str();
        return false;
    }
    (void)strTemplateName;
    return false;
}
bool ImportParticipants(CString strTemplateName, CString strFileName) {
    return ImportParticipants(strTemplateName, strFileName, std::cout);
}
