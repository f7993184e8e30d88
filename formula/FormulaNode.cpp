// Values, texts and the constant and zero answers of every node class.
#include "formula/FormulaInternal.h"
#include "formula/FormulaNode.h"

#include <cmath>
#include <iterator>

#include "formula/FormulaGamma.h"

CFormulaString::CFormulaString(double value, int precision)
    : m_strText(CString::Sprintf("%.*lG", precision, value)) {
    // Under a locale with a decimal comma the formatted number holds that comma, so it is replaced
    // after formatting.
    m_strText.Replace(',', '.');
}

// Only the text is rounded: a constant holding 1.0/3 writes 0.333333, while its Value still
// returns the full double.
CString FormulaNumberText(double value) {
    return CFormulaString(value, 6).m_strText;
}

// ---------------------------------------------------------------- leaves

CString CFormulaConstant::GetText() const { return FormulaNumberText(m_dValue); }
CString CFormulaConstant::GetTeX() const { return FormulaNumberText(m_dValue); }

// Both coefficients are written whatever their value, and the plus stays before a negative one: c1
// = 2 and c0 = -3 give "2*x+-3". The TeX form drops only the asterisk.
CString CFormulaLinear::GetText() const {
    return FormulaNumberText(m_dC1) + "*x+" + FormulaNumberText(m_dC0);
}
CString CFormulaLinear::GetTeX() const {
    return FormulaNumberText(m_dC1) + "x+" + FormulaNumberText(m_dC0);
}

// Terms with a coefficient of 0 are kept, so c2 = 1, c1 = 0, c0 = -4 gives "1*x^2+0*x+-4".
CString CFormulaQuadratic::GetText() const {
    return FormulaNumberText(m_dC2) + "*x^2+" + FormulaNumberText(m_dC1) + "*x+" + FormulaNumberText(m_dC0);
}
CString CFormulaQuadratic::GetTeX() const {
    return FormulaNumberText(m_dC2) + "x^2+" + FormulaNumberText(m_dC1) + "x+" + FormulaNumberText(m_dC0);
}

// ------------------------------------------------------------- functions

namespace {

// The leaf of x has its TeX ready made, while a composite node puts the TeX of its operand between
// prefix and suffix. The plain text of both is built from name.
struct FunctionTexts {
    const char* name;       // in the plain text
    const char* leafTeX;    // TeX of the leaf of x
    const char* prefix;     // TeX around the operand of the composite node
    const char* suffix;
};

constexpr FunctionTexts kFunctionTexts[] = {
    {"exp", "e^x", "e^{", "}"},
    {"sin", "\\sin(x)", "\\sin\\left(", "\\right)"},
    {"cos", "\\cos(x)", "\\cos\\left(", "\\right)"},
    {"tan", "\\tan(x)", "\\tan\\left(", "\\right)"},
    {"cot", "\\cot(x)", "\\cot\\left(", "\\right)"},
    {"sinh", "\\sinh(x)", "\\sinh\\left(", "\\right)"},
    {"cosh", "\\cosh(x)", "\\cosh\\left(", "\\right)"},
    {"tanh", "\\tanh(x)", "\\tanh\\left(", "\\right)"},
    {"coth", "\\coth(x)", "\\coth\\left(", "\\right)"},
    {"abs", "\\left\\|x\\right\\|", "\\left\\|", "\\right\\|"},
    {"sign", "\\mathop{\\rm sign}(x)", "\\mathop{\\rm sign}\\left(", "\\right)"},
    {"ceil", "\\mathop{\\rm ceil}(x)", "\\mathop{\\rm ceil}\\left(", "\\right)"},
    {"floor", "\\mathop{\\rm floor}(x)", "\\mathop{\\rm floor}\\left(", "\\right)"},
    {"lg", "\\lg\\left(x\\right)", "\\lg\\left(", "\\right)"},
    {"log", "\\ln\\left(x\\right)", "\\ln\\left(", "\\right)"},
    {"sqrt", "\\sqrt\\left(x\\right)", "\\sqrt\\left(", "\\right)"},
    {"Asin", "\\arcsin(x)", "\\arcsin\\left(", "\\right)"},
    {"Acos", "\\arccos(x)", "\\arccos\\left(", "\\right)"},
    {"Atan", "\\arctan(x)", "\\arctan\\left(", "\\right)"},
    {"Gamma", "\\Gamma\\left(x\\right)", "\\Gamma\\left(", "\\right)"},
};

// This checks the count only. Two swapped rows would still compile and give both functions the
// wrong texts, because TextsOf uses the enum value as the index.
static_assert(std::size(kFunctionTexts) == FormulaFunctionCount, "one entry per EFormulaFunction, in its order");

constexpr const FunctionTexts& TextsOf(EFormulaFunction f) {
    return kFunctionTexts[static_cast<int>(f)];
}

// NaN fails both comparisons and so gives 0.
inline double SignOf(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// The branch is picked at compile time, so each instance holds a single call. The last else takes
// every F not named before it: a function added to the enum needs a branch of its own here, or it
// would evaluate as Gamma. Domains are not checked, so the library's results pass through, such as
// NaN for the square root of -1.
template <EFormulaFunction F>
inline double Apply(double v) {
    using E = EFormulaFunction;
    if constexpr (F == E::Exp) return std::exp(v);
    else if constexpr (F == E::Sin) return std::sin(v);
    else if constexpr (F == E::Cos) return std::cos(v);
    else if constexpr (F == E::Tan) return std::tan(v);
    else if constexpr (F == E::Cot) return std::cos(v) / std::sin(v);
    else if constexpr (F == E::Sinh) return std::sinh(v);
    else if constexpr (F == E::Cosh) return std::cosh(v);
    else if constexpr (F == E::Tanh) return std::tanh(v);
    else if constexpr (F == E::Coth) return std::cosh(v) / std::sinh(v);
    else if constexpr (F == E::Abs) return std::fabs(v);
    else if constexpr (F == E::Sign) return SignOf(v);
    else if constexpr (F == E::Ceil) return std::ceil(v);
    else if constexpr (F == E::Floor) return std::floor(v);
    else if constexpr (F == E::Lg) return std::log10(v);
    else if constexpr (F == E::Ln) return std::log(v);
    else if constexpr (F == E::Sqrt) return std::sqrt(v);
    else if constexpr (F == E::Asin) return std::asin(v);
    else if constexpr (F == E::Acos) return std::acos(v);
    else if constexpr (F == E::Atan) return std::atan(v);
    else return FormulaGamma(v);
}

}  // namespace

// Turns a function known only at run time into the matching instance of Apply, so that both routes
// compute the same value. With no default label, a compiler that warns about switches can point
// out an enumerator missing here.
double FormulaApply(EFormulaFunction f, double v) {
    using E = EFormulaFunction;
    switch (f) {
    case E::Exp: return Apply<E::Exp>(v);
    case E::Sin: return Apply<E::Sin>(v);
    case E::Cos: return Apply<E::Cos>(v);
    case E::Tan: return Apply<E::Tan>(v);
    case E::Cot: return Apply<E::Cot>(v);
    case E::Sinh: return Apply<E::Sinh>(v);
    case E::Cosh: return Apply<E::Cosh>(v);
    case E::Tanh: return Apply<E::Tanh>(v);
    case E::Coth: return Apply<E::Coth>(v);
    case E::Abs: return Apply<E::Abs>(v);
    case E::Sign: return Apply<E::Sign>(v);
    case E::Ceil: return Apply<E::Ceil>(v);
    case E::Floor: return Apply<E::Floor>(v);
    case E::Lg: return Apply<E::Lg>(v);
    case E::Ln: return Apply<E::Ln>(v);
    case E::Sqrt: return Apply<E::Sqrt>(v);
    case E::Asin: return Apply<E::Asin>(v);
    case E::Acos: return Apply<E::Acos>(v);
    case E::Atan: return Apply<E::Atan>(v);
    case E::Gamma: return Apply<E::Gamma>(v);
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return std::nan("");
}

template <EFormulaFunction F>
CString CFormulaFunctionOfX<F>::GetText() const {
    // The name must become a CString first, since two plain character pointers cannot be added.
    return CString(TextsOf(F).name) + "(x)";
}

template <EFormulaFunction F>
CString CFormulaFunctionOfX<F>::GetTeX() const {
    return TextsOf(F).leafTeX;
}

template <EFormulaFunction F>
double CFormulaFunctionOfX<F>::Value(double x) const {
    return Apply<F>(x);
}

// The brackets come from the call itself, so the operand's text goes in as it is: "sin" over x^2
// gives "sin(x^2)".
CString CFormulaUnaryNode::FormatCall(const char* name) const {
    return CString(name) + "(" + m_pArg->GetText() + ")";
}

template <EFormulaFunction F>
CString CFormulaFunction<F>::GetText() const {
    return FormatCall(TextsOf(F).name);
}

template <EFormulaFunction F>
CString CFormulaFunction<F>::GetTeX() const {
    return TextsOf(F).prefix + m_pArg->GetTeX() + TextsOf(F).suffix;
}

// The operand is evaluated first and its result is handed to the function, so x itself reaches
// only the leaves.
template <EFormulaFunction F>
double CFormulaFunction<F>::Value(double x) const {
    return Apply<F>(m_pArg->Value(x));
}

// The answers follow from the function's value at 0. Sine, square root and the others of the last
// branch give 0 there, so they pass on both answers of the operand. Cosine gives 1 and arc cosine
// pi/2, so for their group a zero operand means constant but not zero. A logarithm is zero when
// its operand is constantly 1; the operand is evaluated only once it is known to be constant, and
// then 0 serves as well as any other x.
template <EFormulaFunction F>
CFormulaNode::SShape CFormulaFunction<F>::Shape() const {
    using E = EFormulaFunction;
    // Taken once and used for both answers. Calling IsConstant and IsZero separately would walk
    // the operand twice at each level, doubling the work with every level of nesting.
    const SShape arg = m_pArg->Shape();
    // e^f counts as constant only when f is constantly 0.
    if constexpr (F == E::Exp) return {arg.zero, FALSE};
    else if constexpr (F == E::Cos || F == E::Cot || F == E::Cosh || F == E::Coth || F == E::Acos ||
                       F == E::Gamma)
        return {arg.constant, FALSE};
    else if constexpr (F == E::Lg || F == E::Ln)
        return {arg.constant, arg.constant && m_pArg->Value(0) == 1};
    else
        return arg;
}

// ------------------------------------------------------ unary operators

CString CFormulaNeg::GetText() const { return "-" + m_pArg->GetText(); }
CString CFormulaNeg::GetTeX() const { return "-" + m_pArg->GetTeX(); }
double CFormulaNeg::Value(double x) const { return -m_pArg->Value(x); }
// A change of sign alters neither answer, so the operand's are returned as they are.
CFormulaNode::SShape CFormulaNeg::Shape() const { return m_pArg->Shape(); }

CString CFormulaSqr::GetText() const { return FormatCall("sqr"); }
CString CFormulaSqr::GetTeX() const { return "\\sqr\\left(" + m_pArg->GetTeX() + "\\right)"; }
double CFormulaSqr::Value(double x) const {
    // The operand is evaluated once and the result multiplied by itself; evaluating it twice would
    // double the work for every nested square.
    const double v = m_pArg->Value(x);
    return v * v;
}
CFormulaNode::SShape CFormulaSqr::Shape() const { return m_pArg->Shape(); }

CString CFormulaAddConst::GetText() const { return m_pArg->GetText() + "+" + FormulaNumberText(m_dConst); }
CString CFormulaAddConst::GetTeX() const { return m_pArg->GetTeX() + "+" + FormulaNumberText(m_dConst); }
double CFormulaAddConst::Value(double x) const { return m_pArg->Value(x) + m_dConst; }
// f + c is zero where f equals -c: with c = 3, a constant operand of -3 makes the sum zero.
CFormulaNode::SShape CFormulaAddConst::Shape() const { return ConstantArgEquals(-m_dConst); }

CString CFormulaSubConst::GetText() const { return m_pArg->GetText() + "-" + FormulaNumberText(m_dConst); }
CString CFormulaSubConst::GetTeX() const { return m_pArg->GetTeX() + "-" + FormulaNumberText(m_dConst); }
double CFormulaSubConst::Value(double x) const { return m_pArg->Value(x) - m_dConst; }
CFormulaNode::SShape CFormulaSubConst::Shape() const { return ConstantArgEquals(m_dConst); }

CString CFormulaConstSub::GetText() const { return FormulaNumberText(m_dConst) + "-" + m_pArg->GetText(); }
CString CFormulaConstSub::GetTeX() const { return FormulaNumberText(m_dConst) + "-" + m_pArg->GetTeX(); }
double CFormulaConstSub::Value(double x) const { return m_dConst - m_pArg->Value(x); }
// c - f is zero for the same operand as f - c, hence the same test without a change of sign.
CFormulaNode::SShape CFormulaConstSub::Shape() const { return ConstantArgEquals(m_dConst); }

// The brackets keep a sum together under the factor: 2 times x+1 is written "2*(x+1)".
CString CFormulaMulConst::GetText() const { return FormulaNumberText(m_dConst) + "*(" + m_pArg->GetText() + ")"; }
CString CFormulaMulConst::GetTeX() const {
    return FormulaNumberText(m_dConst) + "\\left(" + m_pArg->GetTeX() + "\\right)";
}
double CFormulaMulConst::Value(double x) const { return m_dConst * m_pArg->Value(x); }
// A factor of 0 makes the product constant and zero even over an operand that depends on x.
// Otherwise both answers are the operand's.
CFormulaNode::SShape CFormulaMulConst::Shape() const {
    const SShape arg = m_pArg->Shape();
    return {arg.constant || m_dConst == 0, arg.zero || m_dConst == 0};
}

CString CFormulaConstDiv::GetText() const { return FormulaNumberText(m_dConst) + "/(" + m_pArg->GetText() + ")"; }
// The fraction bar groups the operand, so it needs no brackets here, unlike in the plain text.
CString CFormulaConstDiv::GetTeX() const {
    return "\\frac{" + FormulaNumberText(m_dConst) + "}{" + m_pArg->GetTeX() + "}";
}
double CFormulaConstDiv::Value(double x) const { return m_dConst / m_pArg->Value(x); }
CFormulaNode::SShape CFormulaConstDiv::Shape() const {
    // A numerator of 0 settles both answers without walking the operand. With any other numerator
    // the quotient is not counted as zero, and it is constant when the divisor is.
    if (m_dConst == 0) return {TRUE, TRUE};
    return {m_pArg->Shape().constant, FALSE};
}

CString CFormulaDivConst::GetText() const { return "(" + m_pArg->GetText() + ")/" + FormulaNumberText(m_dConst); }
CString CFormulaDivConst::GetTeX() const {
    return "\\frac{" + m_pArg->GetTeX() + "}{" + FormulaNumberText(m_dConst) + "}";
}
double CFormulaDivConst::Value(double x) const { return m_pArg->Value(x) / m_dConst; }
CFormulaNode::SShape CFormulaDivConst::Shape() const { return m_pArg->Shape(); }

// The exponent of c^f is written with its plain text in TeX too.
CString CFormulaConstPow::GetText() const { return FormulaNumberText(m_dConst) + "^(" + m_pArg->GetText() + ")"; }
CString CFormulaConstPow::GetTeX() const { return FormulaNumberText(m_dConst) + "^{" + m_pArg->GetText() + "}"; }
double CFormulaConstPow::Value(double x) const { return std::pow(m_dConst, m_pArg->Value(x)); }
CFormulaNode::SShape CFormulaConstPow::Shape() const {
    if (m_dConst != 0) return {FALSE, FALSE};
    return {m_pArg->Shape().constant, TRUE};
}

// The base of f^c is written with its plain text in TeX too.
CString CFormulaPowConst::GetText() const { return m_pArg->GetText() + "^" + FormulaNumberText(m_dConst); }
CString CFormulaPowConst::GetTeX() const { return m_pArg->GetText() + "^" + FormulaNumberText(m_dConst); }
// A negative base with a fractional exponent gives NaN, as std::pow does: -8 to the power 0.5 has
// no real value.
double CFormulaPowConst::Value(double x) const { return std::pow(m_pArg->Value(x), m_dConst); }
CFormulaNode::SShape CFormulaPowConst::Shape() const {
    const SShape arg = m_pArg->Shape();
    // The test of the exponent is there because std::pow returns 1 for an exponent of 0 whatever
    // the base, so x^0 is constant although x is not.
    return {arg.constant || m_dConst == 0, arg.zero};
}

// ------------------------------------------------- two-operand operators

CString CFormulaBinaryNode::FormatOperator(const char* op) const {
    // Both operands are bracketed even when they are single terms, which keeps the grouping of the
    // tree without comparing priorities: x minus x^2 is written "(x)-(x^2)".
    return "(" + m_pLeft->GetText() + ")" + op + "(" + m_pRight->GetText() + ")";
}

// A sum can do without brackets, as joining its operands with a plus does not change how they are
// read: x^2 and x-3 give "x^2+x-3".
CString CFormulaAdd::GetText() const { return m_pLeft->GetText() + "+" + m_pRight->GetText(); }
CString CFormulaAdd::GetTeX() const { return m_pLeft->GetTeX() + "+" + m_pRight->GetTeX(); }
double CFormulaAdd::Value(double x) const { return m_pLeft->Value(x) + m_pRight->Value(x); }
// A constant sum is zero when its operands cancel, as 3 and -3 do. Value is called only after both
// sides have proved constant, which makes the choice of 0 for x harmless.
CFormulaNode::SShape CFormulaAdd::Shape() const {
    const SShape f = m_pLeft->Shape(), g = m_pRight->Shape();
    const BOOL constant = f.constant && g.constant;
    return {constant, (f.zero && g.zero) || (constant && m_pLeft->Value(0) == -m_pRight->Value(0))};
}

CString CFormulaSub::GetText() const { return FormatOperator("-"); }
CString CFormulaSub::GetTeX() const { return m_pLeft->GetTeX() + "-" + m_pRight->GetTeX(); }
double CFormulaSub::Value(double x) const { return m_pLeft->Value(x) - m_pRight->Value(x); }
// Works from the answers of the operands and not by algebra: 5 - 5 is constant and zero, while x -
// x is reported as neither, because x is not constant.
CFormulaNode::SShape CFormulaSub::Shape() const {
    const SShape f = m_pLeft->Shape(), g = m_pRight->Shape();
    const BOOL constant = f.constant && g.constant;
    return {constant, (f.zero && g.zero) || (constant && m_pLeft->Value(0) == m_pRight->Value(0))};
}

CString CFormulaMul::GetText() const { return FormatOperator("*"); }
CString CFormulaMul::GetTeX() const {
    return "\\left(" + m_pLeft->GetTeX() + "\\right)\\left(" + m_pRight->GetTeX() + "\\right)";
}
double CFormulaMul::Value(double x) const { return m_pLeft->Value(x) * m_pRight->Value(x); }
// One operand that is constantly zero is enough for both answers, so 0*x is constant although x is
// not. The zero answer is worked out first because the constant answer includes it.
CFormulaNode::SShape CFormulaMul::Shape() const {
    const SShape f = m_pLeft->Shape(), g = m_pRight->Shape();
    const BOOL zero = f.zero || g.zero;
    return {(f.constant && g.constant) || zero, zero};
}

CString CFormulaDiv::GetText() const { return FormatOperator("/"); }
CString CFormulaDiv::GetTeX() const { return "\\frac{" + m_pLeft->GetTeX() + "}{" + m_pRight->GetTeX() + "}"; }
double CFormulaDiv::Value(double x) const { return m_pLeft->Value(x) / m_pRight->Value(x); }
// The zero answer looks at the numerator alone; a divisor of 0 leads to an infinity or NaN here,
// not to 0.
CFormulaNode::SShape CFormulaDiv::Shape() const {
    const SShape f = m_pLeft->Shape(), g = m_pRight->Shape();
    return {(f.constant && g.constant) || f.zero, f.zero};
}

// The text and TeX are the same as those of CFormulaDiv, so neither shows which rule for a divisor
// of 0 the node follows.
CString CFormulaDivOrZero::GetText() const { return FormatOperator("/"); }
CString CFormulaDivOrZero::GetTeX() const { return "\\frac{" + m_pLeft->GetTeX() + "}{" + m_pRight->GetTeX() + "}"; }
// Both operands are evaluated before Quotient tests the divisor: 3 over 0 gives 0, and 3 over 4
// gives 0.75.
double CFormulaDivOrZero::Value(double x) const { return Quotient(m_pLeft->Value(x), m_pRight->Value(x)); }
// Must agree with Quotient: a divisor that is constantly 0 makes the result constantly 0, so x/0
// is constant and zero here, while CFormulaDiv reports it as neither.
CFormulaNode::SShape CFormulaDivOrZero::Shape() const {
    const SShape f = m_pLeft->Shape(), g = m_pRight->Shape();
    const BOOL zero = f.zero || g.zero;
    return {(f.constant && g.constant) || zero, zero};
}

CString CFormulaPow::GetText() const { return FormatOperator("^"); }
CString CFormulaPow::GetTeX() const { return "{" + m_pLeft->GetTeX() + "}^{" + m_pRight->GetTeX() + "}"; }
double CFormulaPow::Value(double x) const { return std::pow(m_pLeft->Value(x), m_pRight->Value(x)); }
CFormulaNode::SShape CFormulaPow::Shape() const {
    const SShape f = m_pLeft->Shape(), g = m_pRight->Shape();
    // An exponent that is constantly 0 makes the power constant even over x, as std::pow then
    // returns 1.
    return {f.zero || g.zero || (f.constant && g.constant), f.zero};
}

// ---------------------------------------------------------- instances

#define VK_FORMULA_INSTANTIATE(F)                          \
    template class CFormulaFunctionOfX<EFormulaFunction::F>; \
    template class CFormulaFunction<EFormulaFunction::F>;

// Generates both classes of each function, so that other sources can link to the template members
// defined here. It has to stay below those definitions, because an explicit instantiation covers
// only the members whose definitions come before it.
VK_FORMULA_FOR_EACH_FUNCTION(VK_FORMULA_INSTANTIATE)
#undef VK_FORMULA_INSTANTIATE
