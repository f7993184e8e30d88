// Shared between the parser and bound formulas; not for callers.
#pragma once

#include <memory>
#include <vector>

#include "formula/FormulaNode.h"

// Applies X to every function of the engine, for the explicit instances of
// the function node templates.
#define VK_FORMULA_FOR_EACH_FUNCTION(X) \
    X(Exp) \
    X(Sin) \
    X(Cos) \
    X(Tan) \
    X(Cot) \
    X(Sinh) \
    X(Cosh) \
    X(Tanh) \
    X(Coth) \
    X(Abs) \
    X(Sign) \
    X(Ceil) \
    X(Floor) \
    X(Lg) \
    X(Ln) \
    X(Sqrt) \
    X(Asin) \
    X(Acos) \
    X(Atan) \
    X(Gamma)

#define VK_FORMULA_COUNT_ONE(F) +1
static_assert(0 VK_FORMULA_FOR_EACH_FUNCTION(VK_FORMULA_COUNT_ONE) == FormulaFunctionCount,
              "VK_FORMULA_FOR_EACH_FUNCTION names every EFormulaFunction");
#undef VK_FORMULA_COUNT_ONE

namespace formula_detail {

// Node makers of the parser and the derivatives.
inline CFormulaNodePtr Zero() { return std::make_unique<CFormulaZero>(); }
inline CFormulaNodePtr Const(double v) { return std::make_unique<CFormulaConstant>(v); }
template <class T, class... A>
CFormulaNodePtr Make(A&&... a) { return std::make_unique<T>(std::forward<A>(a)...); }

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
