#include "Terms.h"

const CVkColumns<CTerm>& CTerm::Columns() {
    static const CVkColumns<CTerm> columns = {
        {"id", &CTerm::id},
        {"term_name", &CTerm::term_name},
    };
    return columns;
}

int CTerms::GetTermByID(long lID, CString strColumns, CString strOrder) {
    return Select(strColumns, CString::Sprintf("|s|id|e| = %ld", lID), strOrder);
}
