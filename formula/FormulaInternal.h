// Shared between the parser and bound formulas; not for callers.
#pragma once

#include <memory>
#include <vector>

#include "FormulaNode.h"

namespace formula_detail {

// Statistic references of a bound formula: the parser reads the token
// ReferenceToken(i) as a leaf that reads values[i].
struct ReferenceContext {
    const std::vector<CString>* names = nullptr;
    std::shared_ptr<std::vector<double>> values;
};

// "\x01" index "\x02": no number, operator, bracket, name or blank.
CString ReferenceToken(int index);

CFormulaNodePtr Parse(CString& text, const char* var, const ReferenceContext* refs);

}  // namespace formula_detail
