/*
 * Binds the two option row types to their columns and refuses a row that has no name.
 */
#include "data/Options.h"

const CVkColumns<CQBOption>& CQBOption::Columns() {
    static const CVkColumns<CQBOption> columns = {
        {"id", &CQBOption::id},
        VkUniqueName("option", &CQBOption::option),
        {"flag", &CQBOption::flag},
    };
    return columns;
}

// An empty flag passes: only the name is needed to find the row again.
CString CQBOption::Validate() const { return option.IsEmpty() ? "Internal Error. Missing option.\r\n" : ""; }

const CVkColumns<COption>& COption::Columns() {
    static const CVkColumns<COption> columns = {
        {"id", &COption::id},
        VkUniqueName("option", &COption::option),
        {"flag", &COption::flag},
    };
    return columns;
}

CString COption::Validate() const { return option.IsEmpty() ? "Internal Error. Missing option.\r\n" : ""; }
