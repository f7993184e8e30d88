// The new-member prices of an organization's own category as its dialog
// edits them: row 0 is "<All>" (a price typed there goes to every row), the
// rows after it the contracts of the member database in order, each with
// its price as text.
#pragma once

#include <vector>

#include "platform/CString.h"

struct CVkPContractPrice {
    CString strContract;
    CString strPrice;
};

using CVkPContractPrices = std::vector<CVkPContractPrice>;
