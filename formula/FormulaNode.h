// Formula trees: a statistics formula in one real variable x held as a tree
// of nodes. Every node gives its value at x, its plain text, its TeX text,
// its derivative by x and a deep copy, and answers whether it is constant
// and whether it is constantly zero (the questions that drive folding).
//
// Ownership: a node owns its operands (std::unique_ptr); a tree is owned
// through its root by whoever obtained it from ParseFormula, Derive or
// Clone. No subtree is shared between two parents.
//
// Trees are read only once built: one tree may be read from several threads
// at once, as long as nobody deletes it meanwhile.
#pragma once

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/Containers.h"

class CFormulaNode;
using CFormulaNodePtr = std::unique_ptr<CFormulaNode>;

// The text of a number in a formula: six significant digits, "." as the
// decimal point whatever the locale, no trailing zeros, an exponent in
// capitals where the %G form uses one (0.5, 2, 1.23457E+06).
class CFormulaString {
public:
    CFormulaString(double value, int precision);
    explicit CFormulaString(const char* text) : m_strText(text) {}
    operator const CString&() const { return m_strText; }

    CString m_strText;
};

// num(c): the text a node writes for one of its numbers.
CString FormulaNumberText(double value);

class CFormulaNode : public CObject {
public:
    CFormulaNode() = default;
    CFormulaNode(const CFormulaNode&) = delete;
    CFormulaNode& operator=(const CFormulaNode&) = delete;
    ~CFormulaNode() override = default;

    virtual CString GetText() const = 0;
    virtual CString GetTeX() const = 0;
    // The derivative by x: a new tree, not folded (it may hold zero nodes
    // and constant subtrees).
    virtual CFormulaNodePtr Derive() const = 0;
    // A deep copy; with simplify TRUE constant parts are folded on the way.
    virtual CFormulaNodePtr Clone(BOOL simplify) const = 0;
    virtual double Value(double x) const = 0;
    // Both questions are answered by one walk of the tree (Shape), so that
    // folding a deep tree asks each node once rather than once per path.
    BOOL IsConstant() const { return Shape().constant; }
    BOOL IsZero() const { return Shape().zero; }
    struct SShape {
        BOOL constant;
        BOOL zero;  // constantly zero
    };
    virtual SShape Shape() const { return {FALSE, FALSE}; }

    // Numeric services over Value.
    // order 0: the value; order n >= 1: the n-th forward difference
    // quotient with step h; a negative order gives NaN.
    double Diff(double x, int order, double h) const;
    // Newton's method from x0 until |Value| <= eps; NaN when that is not
    // reached within FormulaRootIterations steps.
    double FindRoot(double x0, double eps) const;
    // The three integration rules over [a, b] with n steps; NaN for n < 1.
    double IntegrateTrapezoid(double a, double b, int n) const;
    double IntegrateMidpoint(double a, double b, int n) const;
    double IntegrateSimpson(double a, double b, int n) const;
};

constexpr int FormulaRootIterations = 100;

// ---------------------------------------------------------------- leaves

class CFormulaConstant final : public CFormulaNode {
public:
    explicit CFormulaConstant(double c) : m_dValue(c) {}
    CString GetText() const override;
    CString GetTeX() const override;
    CFormulaNodePtr Derive() const override;
    CFormulaNodePtr Clone(BOOL simplify) const override;
    double Value(double) const override { return m_dValue; }
    SShape Shape() const override { return {TRUE, m_dValue == 0}; }
    double GetValue() const { return m_dValue; }

private:
    double m_dValue;
};

class CFormulaZero final : public CFormulaNode {
public:
    CString GetText() const override { return "0"; }
    CString GetTeX() const override { return "0"; }
    CFormulaNodePtr Derive() const override;
    CFormulaNodePtr Clone(BOOL simplify) const override;
    double Value(double) const override { return 0.0; }
    SShape Shape() const override { return {TRUE, TRUE}; }
};

class CFormulaX final : public CFormulaNode {
public:
    CString GetText() const override { return "x"; }
    CString GetTeX() const override { return "x"; }
    CFormulaNodePtr Derive() const override;
    CFormulaNodePtr Clone(BOOL simplify) const override;
    double Value(double x) const override { return x; }
};

class CFormulaXSquared final : public CFormulaNode {
public:
    CString GetText() const override { return "x^2"; }
    CString GetTeX() const override { return "x^2"; }
    CFormulaNodePtr Derive() const override;
    CFormulaNodePtr Clone(BOOL simplify) const override;
    double Value(double x) const override { return x * x; }
};

// c1*x + c0
class CFormulaLinear final : public CFormulaNode {
public:
    CFormulaLinear(double c0, double c1) : m_dC0(c0), m_dC1(c1) {}
    CString GetText() const override;
    CString GetTeX() const override;
    CFormulaNodePtr Derive() const override;
    CFormulaNodePtr Clone(BOOL simplify) const override;
    double Value(double x) const override { return m_dC1 * x + m_dC0; }
    SShape Shape() const override { return {m_dC1 == 0, m_dC1 == 0 && m_dC0 == 0}; }
    double GetC0() const { return m_dC0; }
    double GetC1() const { return m_dC1; }

private:
    double m_dC0, m_dC1;
};

// c2*x^2 + c1*x + c0
class CFormulaQuadratic final : public CFormulaNode {
public:
    CFormulaQuadratic(double c0, double c1, double c2) : m_dC0(c0), m_dC1(c1), m_dC2(c2) {}
    CString GetText() const override;
    CString GetTeX() const override;
    CFormulaNodePtr Derive() const override;
    CFormulaNodePtr Clone(BOOL simplify) const override;
    double Value(double x) const override { return (m_dC2 * x + m_dC1) * x + m_dC0; }
    SShape Shape() const override { return {m_dC2 == 0 && m_dC1 == 0, m_dC2 == 0 && m_dC1 == 0 && m_dC0 == 0}; }
    double GetC0() const { return m_dC0; }
    double GetC1() const { return m_dC1; }
    double GetC2() const { return m_dC2; }

private:
    double m_dC0, m_dC1, m_dC2;
};

// ------------------------------------------------------------- functions

// The twenty functions: each has a leaf for the call on the bare variable
// (CFormulaSinX) and a node for the call on an expression (CFormulaSin).
enum class EFormulaFunction {
    Exp, Sin, Cos, Tan, Cot, Sinh, Cosh, Tanh, Coth, Abs,
    Sign, Ceil, Floor, Lg, Ln, Sqrt, Asin, Acos, Atan, Gamma
};

// The number of functions; every table indexed by EFormulaFunction holds
// this many entries.
inline constexpr int FormulaFunctionCount = static_cast<int>(EFormulaFunction::Gamma) + 1;

// The function itself, in doubles.
double FormulaApply(EFormulaFunction f, double v);

template <EFormulaFunction F>
class CFormulaFunctionOfX final : public CFormulaNode {
public:
    CString GetText() const override;
    CString GetTeX() const override;
    CFormulaNodePtr Derive() const override;
    CFormulaNodePtr Clone(BOOL simplify) const override;
    double Value(double x) const override;
};

class CFormulaUnaryNode : public CFormulaNode {
public:
    explicit CFormulaUnaryNode(CFormulaNodePtr arg) : m_pArg(std::move(arg)) {}
    const CFormulaNode* GetArg() const { return m_pArg.get(); }
    // name(text of the operand)
    CString FormatCall(const char* name) const;

protected:
    CFormulaNodePtr m_pArg;
};

template <EFormulaFunction F>
class CFormulaFunction final : public CFormulaUnaryNode {
public:
    explicit CFormulaFunction(CFormulaNodePtr f) : CFormulaUnaryNode(std::move(f)) {}
    CString GetText() const override;
    CString GetTeX() const override;
    CFormulaNodePtr Derive() const override;
    CFormulaNodePtr Clone(BOOL simplify) const override;
    double Value(double x) const override;
    SShape Shape() const override;
};

// The classes of the twenty functions, as aliases of the two templates:
// class CFormulaExpX, class CFormulaExp: e^x, e^f
// class CFormulaSinX, class CFormulaSin: sin
// class CFormulaCosX, class CFormulaCos: cos
// class CFormulaTanX, class CFormulaTan: tan
// class CFormulaCotX, class CFormulaCot: cot
// class CFormulaSinhX, class CFormulaSinh: sinh
// class CFormulaCoshX, class CFormulaCosh: cosh
// class CFormulaTanhX, class CFormulaTanh: tanh
// class CFormulaCothX, class CFormulaCoth: coth
// class CFormulaAbsX, class CFormulaAbs: absolute value
// class CFormulaSignX, class CFormulaSign: sign (-1, 0, 1)
// class CFormulaCeilX, class CFormulaCeil: rounded up
// class CFormulaFloorX, class CFormulaFloor: rounded down
// class CFormulaLgX, class CFormulaLg: decimal logarithm
// class CFormulaLnX, class CFormulaLn: natural logarithm
// class CFormulaSqrtX, class CFormulaSqrt: square root
// class CFormulaAsinX, class CFormulaAsin: arc sine
// class CFormulaAcosX, class CFormulaAcos: arc cosine
// class CFormulaAtanX, class CFormulaAtan: arc tangent
// class CFormulaGammaX, class CFormulaGamma: the Gamma function
using CFormulaExpX = CFormulaFunctionOfX<EFormulaFunction::Exp>;
using CFormulaSinX = CFormulaFunctionOfX<EFormulaFunction::Sin>;
using CFormulaCosX = CFormulaFunctionOfX<EFormulaFunction::Cos>;
using CFormulaTanX = CFormulaFunctionOfX<EFormulaFunction::Tan>;
using CFormulaCotX = CFormulaFunctionOfX<EFormulaFunction::Cot>;
using CFormulaSinhX = CFormulaFunctionOfX<EFormulaFunction::Sinh>;
using CFormulaCoshX = CFormulaFunctionOfX<EFormulaFunction::Cosh>;
using CFormulaTanhX = CFormulaFunctionOfX<EFormulaFunction::Tanh>;
using CFormulaCothX = CFormulaFunctionOfX<EFormulaFunction::Coth>;
using CFormulaAbsX = CFormulaFunctionOfX<EFormulaFunction::Abs>;
using CFormulaSignX = CFormulaFunctionOfX<EFormulaFunction::Sign>;
using CFormulaCeilX = CFormulaFunctionOfX<EFormulaFunction::Ceil>;
using CFormulaFloorX = CFormulaFunctionOfX<EFormulaFunction::Floor>;
using CFormulaLgX = CFormulaFunctionOfX<EFormulaFunction::Lg>;
using CFormulaLnX = CFormulaFunctionOfX<EFormulaFunction::Ln>;
using CFormulaSqrtX = CFormulaFunctionOfX<EFormulaFunction::Sqrt>;
using CFormulaAsinX = CFormulaFunctionOfX<EFormulaFunction::Asin>;
using CFormulaAcosX = CFormulaFunctionOfX<EFormulaFunction::Acos>;
using CFormulaAtanX = CFormulaFunctionOfX<EFormulaFunction::Atan>;
using CFormulaGammaX = CFormulaFunctionOfX<EFormulaFunction::Gamma>;

using CFormulaExp = CFormulaFunction<EFormulaFunction::Exp>;
using CFormulaSin = CFormulaFunction<EFormulaFunction::Sin>;
using CFormulaCos = CFormulaFunction<EFormulaFunction::Cos>;
using CFormulaTan = CFormulaFunction<EFormulaFunction::Tan>;
using CFormulaCot = CFormulaFunction<EFormulaFunction::Cot>;
using CFormulaSinh = CFormulaFunction<EFormulaFunction::Sinh>;
using CFormulaCosh = CFormulaFunction<EFormulaFunction::Cosh>;
using CFormulaTanh = CFormulaFunction<EFormulaFunction::Tanh>;
using CFormulaCoth = CFormulaFunction<EFormulaFunction::Coth>;
using CFormulaAbs = CFormulaFunction<EFormulaFunction::Abs>;
using CFormulaSign = CFormulaFunction<EFormulaFunction::Sign>;
using CFormulaCeil = CFormulaFunction<EFormulaFunction::Ceil>;
using CFormulaFloor = CFormulaFunction<EFormulaFunction::Floor>;
using CFormulaLg = CFormulaFunction<EFormulaFunction::Lg>;
using CFormulaLn = CFormulaFunction<EFormulaFunction::Ln>;
using CFormulaSqrt = CFormulaFunction<EFormulaFunction::Sqrt>;
using CFormulaAsin = CFormulaFunction<EFormulaFunction::Asin>;
using CFormulaAcos = CFormulaFunction<EFormulaFunction::Acos>;
using CFormulaAtan = CFormulaFunction<EFormulaFunction::Atan>;
using CFormulaGamma = CFormulaFunction<EFormulaFunction::Gamma>;

// ------------------------------------------------------ unary operators

#define VK_FORMULA_NODE_OPERATIONS                                  \
    CString GetText() const override;                               \
    CString GetTeX() const override;                                \
    CFormulaNodePtr Derive() const override;                        \
    CFormulaNodePtr Clone(BOOL simplify) const override;            \
    double Value(double x) const override;                          \
    SShape Shape() const override;

// -f
class CFormulaNeg final : public CFormulaUnaryNode {
public:
    explicit CFormulaNeg(CFormulaNodePtr f) : CFormulaUnaryNode(std::move(f)) {}
    VK_FORMULA_NODE_OPERATIONS
};

// f*f
class CFormulaSqr final : public CFormulaUnaryNode {
public:
    explicit CFormulaSqr(CFormulaNodePtr f) : CFormulaUnaryNode(std::move(f)) {}
    VK_FORMULA_NODE_OPERATIONS
};

// An operator with one constant operand c.
class CFormulaConstOperandNode : public CFormulaUnaryNode {
public:
    CFormulaConstOperandNode(CFormulaNodePtr f, double c) : CFormulaUnaryNode(std::move(f)), m_dConst(c) {}
    double GetConst() const { return m_dConst; }

protected:
    // Constant as its operand is; zero when the operand's value is v.
    SShape ConstantArgEquals(double v) const {
        const BOOL constant = m_pArg->IsConstant();
        return {constant, constant && m_pArg->Value(0) == v};
    }

    double m_dConst;
};

#define VK_FORMULA_CONST_NODE(Name, ...)                            \
    class Name final : public CFormulaConstOperandNode {            \
    public:                                                         \
        __VA_ARGS__                                                 \
        VK_FORMULA_NODE_OPERATIONS                                  \
    };

// The classes made by VK_FORMULA_CONST_NODE:
// class CFormulaAddConst: f + c
// class CFormulaSubConst: f - c
// class CFormulaConstSub: c - f
// class CFormulaMulConst: c * f
// class CFormulaConstDiv: c / f
// class CFormulaDivConst: f / c
// class CFormulaConstPow: c ^ f
// class CFormulaPowConst: f ^ c

// f + c
VK_FORMULA_CONST_NODE(CFormulaAddConst, CFormulaAddConst(CFormulaNodePtr f, double c) : CFormulaConstOperandNode(std::move(f), c) {})
// f - c
VK_FORMULA_CONST_NODE(CFormulaSubConst, CFormulaSubConst(CFormulaNodePtr f, double c) : CFormulaConstOperandNode(std::move(f), c) {})
// c - f
VK_FORMULA_CONST_NODE(CFormulaConstSub, CFormulaConstSub(double c, CFormulaNodePtr f) : CFormulaConstOperandNode(std::move(f), c) {})
// c * f
VK_FORMULA_CONST_NODE(CFormulaMulConst, CFormulaMulConst(CFormulaNodePtr f, double c) : CFormulaConstOperandNode(std::move(f), c) {})
// c / f
VK_FORMULA_CONST_NODE(CFormulaConstDiv, CFormulaConstDiv(double c, CFormulaNodePtr f) : CFormulaConstOperandNode(std::move(f), c) {})
// f / c
VK_FORMULA_CONST_NODE(CFormulaDivConst, CFormulaDivConst(CFormulaNodePtr f, double c) : CFormulaConstOperandNode(std::move(f), c) {})
// c ^ f
VK_FORMULA_CONST_NODE(CFormulaConstPow, CFormulaConstPow(double c, CFormulaNodePtr f) : CFormulaConstOperandNode(std::move(f), c) {})
// f ^ c
VK_FORMULA_CONST_NODE(CFormulaPowConst, CFormulaPowConst(CFormulaNodePtr f, double c) : CFormulaConstOperandNode(std::move(f), c) {})

// ------------------------------------------------- two-operand operators

class CFormulaBinaryNode : public CFormulaNode {
public:
    CFormulaBinaryNode(CFormulaNodePtr f, CFormulaNodePtr g) : m_pLeft(std::move(f)), m_pRight(std::move(g)) {}
    const CFormulaNode* GetLeft() const { return m_pLeft.get(); }
    const CFormulaNode* GetRight() const { return m_pRight.get(); }
    // (text of f)op(text of g)
    CString FormatOperator(const char* op) const;

protected:
    CFormulaNodePtr m_pLeft;
    CFormulaNodePtr m_pRight;
};

#define VK_FORMULA_BINARY_NODE(Name)                                                             \
    class Name final : public CFormulaBinaryNode {                                               \
    public:                                                                                      \
        Name(CFormulaNodePtr f, CFormulaNodePtr g) : CFormulaBinaryNode(std::move(f), std::move(g)) {} \
        VK_FORMULA_NODE_OPERATIONS                                                               \
    };

// The classes made by VK_FORMULA_BINARY_NODE:
// class CFormulaAdd: f + g
// class CFormulaSub: f - g
// class CFormulaMul: f * g
// class CFormulaDiv: f / g (a divisor of 0 gives an infinity or NaN)
// class CFormulaPow: f ^ g
VK_FORMULA_BINARY_NODE(CFormulaAdd)
VK_FORMULA_BINARY_NODE(CFormulaSub)
VK_FORMULA_BINARY_NODE(CFormulaMul)
VK_FORMULA_BINARY_NODE(CFormulaDiv)
VK_FORMULA_BINARY_NODE(CFormulaPow)

// f / g in a formula over statistics: a divisor of 0 gives 0, not an
// infinity or NaN (a statistic such as hits per at bat is 0 for a player
// without at bats). Made for every division of a CBoundFormula.
class CFormulaDivOrZero final : public CFormulaBinaryNode {
public:
    CFormulaDivOrZero(CFormulaNodePtr f, CFormulaNodePtr g) : CFormulaBinaryNode(std::move(f), std::move(g)) {}
    VK_FORMULA_NODE_OPERATIONS
    // The quotient, 0 when the divisor is 0.
    static double Quotient(double f, double g) { return g == 0 ? 0.0 : f / g; }
};

#undef VK_FORMULA_BINARY_NODE
#undef VK_FORMULA_CONST_NODE
#undef VK_FORMULA_NODE_OPERATIONS

// ------------------------------------------------ statistic references

// A statistic referenced by name in a formula ("[Hits]"), read from a slot
// of values that a CBoundFormula owns together with its references (see
// FormulaBound.h). A copy made by Clone reads the same slot.
class CFormulaReference final : public CFormulaNode {
public:
    CFormulaReference(std::shared_ptr<std::vector<double>> values, int index, const CString& name)
        : m_pValues(std::move(values)), m_nIndex(index), m_strName(name) {}
    CString GetText() const override { return "[" + m_strName + "]"; }
    CString GetTeX() const override { return "[" + m_strName + "]"; }
    CFormulaNodePtr Derive() const override;
    CFormulaNodePtr Clone(BOOL simplify) const override;
    double Value(double) const override { return (*m_pValues)[static_cast<size_t>(m_nIndex)]; }
    int GetIndex() const { return m_nIndex; }
    const CString& GetName() const { return m_strName; }

private:
    std::shared_ptr<std::vector<double>> m_pValues;
    int m_nIndex;
    CString m_strName;
};
