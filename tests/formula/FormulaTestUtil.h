// Helpers shared by the formula engine tests.
#pragma once

#include <cmath>

#include "formula/FormulaNode.h"

template <class T>
bool IsNode(const CFormulaNode* node) {
    return dynamic_cast<const T*>(node) != nullptr;
}

template <class T>
bool IsNode(const CFormulaNodePtr& node) {
    return IsNode<T>(node.get());
}

// Equal numbers, NaN equal to NaN, infinities by sign, else within a small
// relative error.
inline bool SameNumber(double a, double b, double rel = 1e-12) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b)) return a == b;
    return std::fabs(a - b) <= rel * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}
