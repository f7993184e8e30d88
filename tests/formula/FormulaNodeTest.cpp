// Node classes: texts, TeX texts, values and the constant and zero answers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "formula/FormulaNode.h"
#include "tests/formula/FormulaTestUtil.h"

namespace {

// C, X and Z build the leaves of the test trees; each call returns a new node that the caller
// owns.
CFormulaNodePtr C(double v) { return std::make_unique<CFormulaConstant>(v); }
CFormulaNodePtr X() { return std::make_unique<CFormulaX>(); }
CFormulaNodePtr Z() { return std::make_unique<CFormulaZero>(); }
// Builds a T from its arguments. Child nodes are unique_ptrs, which can be moved but not copied,
// so std::forward has to pass the temporaries on as rvalues; without it a nested N<...>(X(), ...)
// would not compile.
template <class T, class... A>
CFormulaNodePtr N(A&&... a) { return std::make_unique<T>(std::forward<A>(a)...); }

// One node with its plain text, its TeX text and its value at the point x. For nodes without the
// variable, x is just a placeholder.
struct TextCase {
    const char* what;
    // A plain function pointer, which a lambda without captures converts to. The table therefore
    // holds recipes instead of nodes, and the test builds and owns a fresh tree per row.
    CFormulaNodePtr (*make)();
    const char* text;
    const char* tex;
    double x;
    double value;
};

// Coefficients are passed in ascending powers: CFormulaLinear(-3, 2) is 2*x - 3, which gives 3 at
// x = 3, and CFormulaQuadratic(1, 0, -1) gives -9 + 0 + 1 = -8. A negative or zero coefficient is
// still written out, as in "2*x+-3" and "0*x". The texts are compared character by character, so
// brackets and the capitals of "Asin" and "Gamma" count.
const TextCase kTextCases[] = {
    {"zero constant", [] { return C(0); }, "0", "0", 0, 0},
    {"half", [] { return C(0.5); }, "0.5", "0.5", 0, 0.5},
    {"six digits", [] { return C(1234567); }, "1.23457E+06", "1.23457E+06", 0, 1234567},
    {"small", [] { return C(0.00001); }, "1E-05", "1E-05", 0, 0.00001},
    {"zero node", [] { return Z(); }, "0", "0", 3, 0},
    {"x", [] { return X(); }, "x", "x", 3, 3},
    {"x squared", [] { return N<CFormulaXSquared>(); }, "x^2", "x^2", 3, 9},
    {"linear", [] { return N<CFormulaLinear>(-3.0, 2.0); }, "2*x+-3", "2x+-3", 3, 3},
    {"quadratic", [] { return N<CFormulaQuadratic>(1.0, 0.0, -1.0); }, "-1*x^2+0*x+1", "-1x^2+0x+1", 3, -8},
    {"mul const", [] { return N<CFormulaMulConst>(X(), 2.0); }, "2*(x)", "2\\left(x\\right)", 3, 6},
    {"sub", [] { return N<CFormulaSub>(X(), C(1)); }, "(x)-(1)", "x-1", 3, 2},
    {"add of sub", [] { return N<CFormulaAdd>(X(), N<CFormulaSub>(X(), C(1))); }, "x+(x)-(1)", "x+x-1", 3, 5},
    {"mul", [] { return N<CFormulaMul>(X(), C(2)); }, "(x)*(2)", "\\left(x\\right)\\left(2\\right)", 3, 6},
    {"div", [] { return N<CFormulaDiv>(X(), C(2)); }, "(x)/(2)", "\\frac{x}{2}", 3, 1.5},
    {"pow", [] { return N<CFormulaPow>(X(), C(2)); }, "(x)^(2)", "{x}^{2}", 3, 9},
    {"neg", [] { return N<CFormulaNeg>(X()); }, "-x", "-x", 3, -3},
    {"sqr", [] { return N<CFormulaSqr>(N<CFormulaSinX>()); }, "sqr(sin(x))", "\\sqr\\left(\\sin(x)\\right)", 0.5,
     std::sin(0.5) * std::sin(0.5)},
    {"add const", [] { return N<CFormulaAddConst>(X(), 1.5); }, "x+1.5", "x+1.5", 3, 4.5},
    {"sub const", [] { return N<CFormulaSubConst>(X(), 1.5); }, "x-1.5", "x-1.5", 3, 1.5},
    {"const sub", [] { return N<CFormulaConstSub>(1.5, X()); }, "1.5-x", "1.5-x", 3, -1.5},
    {"const div", [] { return N<CFormulaConstDiv>(6.0, X()); }, "6/(x)", "\\frac{6}{x}", 3, 2},
    {"div const", [] { return N<CFormulaDivConst>(X(), 2.0); }, "(x)/2", "\\frac{x}{2}", 3, 1.5},
    // the exponent of c^f and the base of f^c are plain text in TeX
    {"const pow", [] { return N<CFormulaConstPow>(2.0, N<CFormulaSqrtX>()); }, "2^(sqrt(x))", "2^{sqrt(x)}", 4, 4},
    {"pow const", [] { return N<CFormulaPowConst>(N<CFormulaSqrtX>(), 3.0); }, "sqrt(x)^3", "sqrt(x)^3", 4, 8},
    {"abs of x", [] { return N<CFormulaAbsX>(); }, "abs(x)", "\\left\\|x\\right\\|", -3, 3},
    {"abs", [] { return N<CFormulaAbs>(N<CFormulaAddConst>(X(), 1.0)); }, "abs(x+1)", "\\left\\|x+1\\right\\|", -3, 2},
    {"exp of x", [] { return N<CFormulaExpX>(); }, "exp(x)", "e^x", 1, std::exp(1.0)},
    {"exp", [] { return N<CFormulaExp>(X()); }, "exp(x)", "e^{x}", 1, std::exp(1.0)},
    {"ln of x", [] { return N<CFormulaLnX>(); }, "log(x)", "\\ln\\left(x\\right)", 1, 0},
    {"lg", [] { return N<CFormulaLg>(X()); }, "lg(x)", "\\lg\\left(x\\right)", 100, 2},
    {"sign of x", [] { return N<CFormulaSignX>(); }, "sign(x)", "\\mathop{\\rm sign}(x)", -3, -1},
    {"cot of x", [] { return N<CFormulaCotX>(); }, "cot(x)", "\\cot(x)", 1, std::cos(1.0) / std::sin(1.0)},
    {"coth", [] { return N<CFormulaCoth>(C(1)); }, "coth(1)", "\\coth\\left(1\\right)", 0, std::cosh(1.0) / std::sinh(1.0)},
    {"asin of x", [] { return N<CFormulaAsinX>(); }, "Asin(x)", "\\arcsin(x)", 1, std::asin(1.0)},
    {"Gamma of x", [] { return N<CFormulaGammaX>(); }, "Gamma(x)", "\\Gamma\\left(x\\right)", 5, 24},
    {"Gamma", [] { return N<CFormulaGamma>(X()); }, "Gamma(x)", "\\Gamma\\left(x\\right)", 5, 24},
    {"ceil", [] { return N<CFormulaCeil>(X()); }, "ceil(x)", "\\mathop{\\rm ceil}\\left(x\\right)", 2.5, 3},
    {"floor of x", [] { return N<CFormulaFloorX>(); }, "floor(x)", "\\mathop{\\rm floor}(x)", -2.5, -3},
};

TEST(FormulaNode, TextTeXAndValue) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.what);
        CFormulaNodePtr n = c.make();
        EXPECT_EQ(n->GetText(), c.text);
        EXPECT_EQ(n->GetTeX(), c.tex);
        // SameNumber allows a relative error of 1e-12 and treats infinities by sign; the streamed
        // value shows what was computed when a row fails.
        EXPECT_TRUE(SameNumber(n->Value(c.x), c.value)) << n->Value(c.x);
    }
}

TEST(FormulaNode, SignOfX) {
    CFormulaSignX s;
    EXPECT_EQ(s.Value(3), 1);
    EXPECT_EQ(s.Value(-3), -1);
    // Zero has a sign of its own, 0, so it belongs to neither the positive nor the negative
    // branch.
    EXPECT_EQ(s.Value(0), 0);
}

// The answers IsConstant and IsZero must give for one tree. They are not always what the
// mathematics says: exp over 2 answers FALSE for constant although x does not occur in it, 0 to
// the power 0 counts as zero, and x times zero counts as constant. Correcting such an answer
// changes which trees get folded.
struct AnswerCase {
    const char* what;
    CFormulaNodePtr (*make)();
    BOOL constant;
    BOOL zero;
};

// Including the answers that are odd but drive the stored folding rules.
const AnswerCase kAnswerCases[] = {
    {"constant 0", [] { return C(0); }, TRUE, TRUE},
    {"constant 2", [] { return C(2); }, TRUE, FALSE},
    {"x", [] { return X(); }, FALSE, FALSE},
    {"linear c1 0", [] { return N<CFormulaLinear>(3.0, 0.0); }, TRUE, FALSE},
    {"exp over 2", [] { return N<CFormulaExp>(C(2)); }, FALSE, FALSE},
    {"exp over zero", [] { return N<CFormulaExp>(Z()); }, TRUE, FALSE},
    {"const pow base 2", [] { return N<CFormulaConstPow>(2.0, C(3)); }, FALSE, FALSE},
    {"const pow base 0", [] { return N<CFormulaConstPow>(0.0, C(3)); }, TRUE, TRUE},
    {"div of constants", [] { return N<CFormulaDiv>(C(1), C(0)); }, TRUE, FALSE},
    {"div of zero by x", [] { return N<CFormulaDiv>(Z(), X()); }, TRUE, TRUE},
    {"mul by zero", [] { return N<CFormulaMul>(X(), Z()); }, TRUE, TRUE},
    {"pow of zero", [] { return N<CFormulaPow>(Z(), Z()); }, TRUE, TRUE},
    {"add opposite", [] { return N<CFormulaAdd>(C(2), C(-2)); }, TRUE, TRUE},
    {"sub equal", [] { return N<CFormulaSub>(C(2), C(2)); }, TRUE, TRUE},
    {"ln over 1", [] { return N<CFormulaLn>(C(1)); }, TRUE, TRUE},
    {"cos over zero", [] { return N<CFormulaCos>(Z()); }, TRUE, FALSE},
    {"sin over zero", [] { return N<CFormulaSin>(Z()); }, TRUE, TRUE},
    {"mul const 0", [] { return N<CFormulaMulConst>(X(), 0.0); }, TRUE, TRUE},
    {"const div 0", [] { return N<CFormulaConstDiv>(0.0, X()); }, TRUE, TRUE},
    {"add const to -c", [] { return N<CFormulaAddConst>(C(-2), 2.0); }, TRUE, TRUE},
    {"pow const 0", [] { return N<CFormulaPowConst>(X(), 0.0); }, TRUE, FALSE},
};

TEST(FormulaNode, ConstantAndZeroAnswers) {
    for (const AnswerCase& c : kAnswerCases) {
        SCOPED_TRACE(c.what);
        CFormulaNodePtr n = c.make();
        // Both answers are checked for the same tree, because they are independent: x^0 is
        // constant but not zero, while 2 + -2 is constant and zero.
        EXPECT_EQ(n->IsConstant(), c.constant);
        EXPECT_EQ(n->IsZero(), c.zero);
    }
}

TEST(FormulaNode, DivisionOfConstantsByZeroIsInfinite) {
    CFormulaDiv d(C(5), C(0));
    EXPECT_TRUE(d.IsConstant());
    // The argument 0 has no influence here, since both operands are constants.
    EXPECT_EQ(d.Value(0), std::numeric_limits<double>::infinity());
}

TEST(FormulaNode, NumberTextIgnoresTheLocaleDecimalPoint) {
    // The second argument limits the digits, so 2/3 with 3 becomes "0.667". The constructor that
    // takes a text keeps it unchanged, which is why "1,5" retains its comma.
    EXPECT_EQ(CFormulaString(0.5, 6).m_strText, "0.5");
    EXPECT_EQ(CFormulaString(2.0 / 3.0, 3).m_strText, "0.667");
    EXPECT_EQ(CFormulaString("1,5").m_strText, "1,5");
}

}  // namespace
