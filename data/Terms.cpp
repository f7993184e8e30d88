#include "Terms.h"

const CVkColumns<CTerm>& CTerm::Columns() {
    static const CVkColumns<CTerm> columns = {
        {"id", &CTerm::id},
        {"term_name", &CTerm::term_name},
    };
    return columns;
}
