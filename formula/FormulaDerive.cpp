// Derivatives, copies with folding, and the numeric services of every node.
#include <cmath>
#include <limits>
#include <numbers>

#include "formula/FormulaInternal.h"
#include "formula/FormulaNode.h"

namespace {

using E = EFormulaFunction;

using formula_detail::Const;
using formula_detail::Make;
using formula_detail::Zero;

// The derivative of the base-10 logarithm is 1 / (x ln 10), so both Lg cases below need this
// factor.
const double kLn10 = std::numbers::ln10;

}  // namespace

// ---------------------------------------------------------------- leaves

CFormulaNodePtr CFormulaConstant::Derive() const { return Zero(); }
// With simplify set, a constant 0 becomes the zero node, the form whose IsZero() the operators
// above it test to drop whole terms.
CFormulaNodePtr CFormulaConstant::Clone(BOOL simplify) const {
    if (simplify && m_dValue == 0) return Zero();
    return Const(m_dValue);
}

CFormulaNodePtr CFormulaZero::Derive() const { return Zero(); }
CFormulaNodePtr CFormulaZero::Clone(BOOL) const { return Zero(); }

CFormulaNodePtr CFormulaX::Derive() const { return Const(1); }
CFormulaNodePtr CFormulaX::Clone(BOOL) const { return Make<CFormulaX>(); }

// x squared gives 0 + 2x: CFormulaLinear takes the constant term first, then the slope.
CFormulaNodePtr CFormulaXSquared::Derive() const { return Make<CFormulaLinear>(0.0, 2.0); }
CFormulaNodePtr CFormulaXSquared::Clone(BOOL) const { return Make<CFormulaXSquared>(); }

CFormulaNodePtr CFormulaLinear::Derive() const {
    if (m_dC1 == 0) return Zero();
    return Const(m_dC1);
}
// Without simplify the node is copied as it stands. With it, 5 + 0x becomes the constant 5 and 0 +
// 0x the zero node, which lets the parent fold further.
CFormulaNodePtr CFormulaLinear::Clone(BOOL simplify) const {
    if (simplify) {
        if (m_dC1 == 0 && m_dC0 == 0) return Zero();
        if (m_dC1 == 0) return Const(m_dC0);
    }
    return Make<CFormulaLinear>(m_dC0, m_dC1);
}

// 3 + 4x + 5x² (m_dC0 3, m_dC1 4, m_dC2 5) gives 4 + 10x. With m_dC2 at 0 the result is still a
// linear node, of slope 0, until a simplifying Clone folds it.
CFormulaNodePtr CFormulaQuadratic::Derive() const {
    if (m_dC2 == 0 && m_dC1 == 0) return Zero();
    return Make<CFormulaLinear>(m_dC1, 2 * m_dC2);
}
CFormulaNodePtr CFormulaQuadratic::Clone(BOOL simplify) const {
    // The tests run from the fewest terms left to the most; with the last one first, a plain
    // constant would end up as a linear node.
    if (simplify) {
        if (m_dC2 == 0 && m_dC1 == 0 && m_dC0 == 0) return Zero();
        if (m_dC2 == 0 && m_dC1 == 0) return Const(m_dC0);
        if (m_dC2 == 0) return Make<CFormulaLinear>(m_dC0, m_dC1);
    }
    return Make<CFormulaQuadratic>(m_dC0, m_dC1, m_dC2);
}

// A reference does not depend on x, so its derivative is 0 whatever value it is given.
CFormulaNodePtr CFormulaReference::Derive() const { return Zero(); }
// The copy shares the value vector and keeps the index, so the copied leaf follows a later
// SetValue. The flag is ignored because folding here would freeze the present value.
CFormulaNodePtr CFormulaReference::Clone(BOOL) const {
    return Make<CFormulaReference>(m_pValues, m_nIndex, m_strName);
}

// ------------------------------------------------------------- functions

template <EFormulaFunction F>
CFormulaNodePtr CFormulaFunctionOfX<F>::Derive() const {
    // These are the derivatives for an argument that is x itself, so no inner factor is needed.
    // Tan is written as tan² + 1 and Cot as -(cot² + 1). The Quadratic arguments are the constant,
    // x and x² terms: 1, 0, -1 is 1 - x², as Asin and Acos need, and 1, 0, 1 is 1 + x² for Atan.
    // Each instantiation compiles only its own branch.
    if constexpr (F == E::Exp) return Make<CFormulaExpX>();
    else if constexpr (F == E::Sin) return Make<CFormulaCosX>();
    else if constexpr (F == E::Cos) return Make<CFormulaNeg>(Make<CFormulaSinX>());
    else if constexpr (F == E::Tan)
        return Make<CFormulaAddConst>(Make<CFormulaMul>(Make<CFormulaTanX>(), Make<CFormulaTanX>()), 1.0);
    else if constexpr (F == E::Cot)
        return Make<CFormulaNeg>(
            Make<CFormulaAddConst>(Make<CFormulaMul>(Make<CFormulaCotX>(), Make<CFormulaCotX>()), 1.0));
    else if constexpr (F == E::Sinh) return Make<CFormulaCoshX>();
    else if constexpr (F == E::Cosh) return Make<CFormulaSinhX>();
    else if constexpr (F == E::Tanh)
        return Make<CFormulaConstDiv>(1.0, Make<CFormulaMul>(Make<CFormulaCoshX>(), Make<CFormulaCoshX>()));
    else if constexpr (F == E::Coth)
        return Make<CFormulaConstDiv>(-1.0, Make<CFormulaMul>(Make<CFormulaSinhX>(), Make<CFormulaSinhX>()));
    else if constexpr (F == E::Abs) return Make<CFormulaSignX>();
    else if constexpr (F == E::Lg) return Make<CFormulaConstDiv>(1 / kLn10, Make<CFormulaX>());
    else if constexpr (F == E::Ln) return Make<CFormulaConstDiv>(1.0, Make<CFormulaX>());
    else if constexpr (F == E::Sqrt) return Make<CFormulaConstDiv>(0.5, Make<CFormulaSqrtX>());
    else if constexpr (F == E::Asin)
        return Make<CFormulaConstDiv>(1.0, Make<CFormulaSqrt>(Make<CFormulaQuadratic>(1.0, 0.0, -1.0)));
    else if constexpr (F == E::Acos)
        return Make<CFormulaConstDiv>(-1.0, Make<CFormulaSqrt>(Make<CFormulaQuadratic>(1.0, 0.0, -1.0)));
    else if constexpr (F == E::Atan) return Make<CFormulaConstDiv>(1.0, Make<CFormulaQuadratic>(1.0, 0.0, 1.0));
    else return Zero();  // sign, ceil, floor and Gamma
}

template <EFormulaFunction F>
CFormulaNodePtr CFormulaFunctionOfX<F>::Clone(BOOL) const {
    // There is no argument to fold, so the flag makes no difference.
    return Make<CFormulaFunctionOfX<F>>();
}

template <EFormulaFunction F>
CFormulaNodePtr CFormulaFunction<F>::Derive() const {
    // Ends the recursion at a constant argument. Without it, ln of a constant 0 would build the
    // derivative 0/0 instead of 0.
    if (IsConstant()) return Zero();
    const CFormulaNode& f = *m_pArg;
    // Each call of d() or c() builds a new subtree, so the branch chosen below makes as many
    // derivatives and copies as its formula has places for them. c() returns a folded copy, while
    // the result of d() is used as built.
    auto d = [&] { return f.Derive(); };
    auto c = [&] { return f.Clone(TRUE); };
    // The chain rule: the outer derivative at a copy of the argument, times the argument's own
    // derivative. Ln, Lg and Sqrt put the inner derivative in the numerator instead: ln(x²) gives
    // 2x / x², and the square root of f gives f' / (2 sqrt f).
    if constexpr (F == E::Exp) return Make<CFormulaMul>(Make<CFormulaExp>(c()), d());
    else if constexpr (F == E::Sin) return Make<CFormulaMul>(Make<CFormulaCos>(c()), d());
    else if constexpr (F == E::Cos) return Make<CFormulaNeg>(Make<CFormulaMul>(Make<CFormulaSin>(c()), d()));
    else if constexpr (F == E::Tan)
        return Make<CFormulaMul>(
            Make<CFormulaAddConst>(Make<CFormulaMul>(Make<CFormulaTan>(c()), Make<CFormulaTan>(c())), 1.0), d());
    else if constexpr (F == E::Cot)
        return Make<CFormulaNeg>(Make<CFormulaMul>(
            Make<CFormulaAddConst>(Make<CFormulaMul>(Make<CFormulaCot>(c()), Make<CFormulaCot>(c())), 1.0), d()));
    else if constexpr (F == E::Sinh) return Make<CFormulaMul>(Make<CFormulaCosh>(c()), d());
    else if constexpr (F == E::Cosh) return Make<CFormulaMul>(Make<CFormulaSinh>(c()), d());
    else if constexpr (F == E::Tanh)
        return Make<CFormulaMul>(
            Make<CFormulaConstDiv>(1.0, Make<CFormulaMul>(Make<CFormulaCosh>(c()), Make<CFormulaCosh>(c()))), d());
    else if constexpr (F == E::Coth)
        return Make<CFormulaMul>(
            Make<CFormulaConstDiv>(-1.0, Make<CFormulaMul>(Make<CFormulaSinh>(c()), Make<CFormulaSinh>(c()))), d());
    else if constexpr (F == E::Abs) return Make<CFormulaMul>(Make<CFormulaSign>(c()), d());
    else if constexpr (F == E::Lg) return Make<CFormulaDiv>(d(), Make<CFormulaMulConst>(c(), kLn10));
    else if constexpr (F == E::Ln) return Make<CFormulaDiv>(d(), c());
    else if constexpr (F == E::Sqrt) return Make<CFormulaDiv>(d(), Make<CFormulaMulConst>(Make<CFormulaSqrt>(c()), 2.0));
    else if constexpr (F == E::Asin)
        return Make<CFormulaMul>(
            Make<CFormulaConstDiv>(1.0, Make<CFormulaSqrt>(Make<CFormulaConstSub>(1.0, Make<CFormulaMul>(c(), c())))),
            d());
    else if constexpr (F == E::Acos)
        return Make<CFormulaMul>(
            Make<CFormulaConstDiv>(-1.0, Make<CFormulaSqrt>(Make<CFormulaConstSub>(1.0, Make<CFormulaMul>(c(), c())))),
            d());
    else if constexpr (F == E::Atan)
        return Make<CFormulaMul>(
            Make<CFormulaConstDiv>(1.0, Make<CFormulaAddConst>(Make<CFormulaMul>(c(), c()), 1.0)), d());
    else return Zero();  // sign, ceil, floor and Gamma
}

// Only the argument is folded. The sine of 2+3 becomes the sine of the constant 5 and stays a
// function node, where a sum or product of constants would become one number.
template <EFormulaFunction F>
CFormulaNodePtr CFormulaFunction<F>::Clone(BOOL simplify) const {
    return Make<CFormulaFunction<F>>(m_pArg->Clone(simplify));
}

// ------------------------------------------------------ unary operators

CFormulaNodePtr CFormulaNeg::Derive() const {
    if (IsConstant()) return Zero();
    return Make<CFormulaNeg>(m_pArg->Derive());
}
// -(2+3) becomes the negation of the constant 5; the negation itself is not folded into the
// number.
CFormulaNodePtr CFormulaNeg::Clone(BOOL simplify) const { return Make<CFormulaNeg>(m_pArg->Clone(simplify)); }

CFormulaNodePtr CFormulaSqr::Derive() const {
    if (IsConstant()) return Zero();
    // (f²)' is 2·f·f': for f = 3x at x = 2 this is 2·6·3 = 36.
    return Make<CFormulaMulConst>(Make<CFormulaMul>(m_pArg->Clone(TRUE), m_pArg->Derive()), 2.0);
}
CFormulaNodePtr CFormulaSqr::Clone(BOOL simplify) const { return Make<CFormulaSqr>(m_pArg->Clone(simplify)); }

CFormulaNodePtr CFormulaAddConst::Derive() const {
    if (IsConstant()) return Zero();
    return m_pArg->Derive();
}
// The argument is cloned first, so folding works from the leaves upward: in (2+3)+1 the inner sum
// becomes 5 and this node 6. Value(0) can stand for any x because the argument is constant. An
// added 0 over a variable argument is kept as a node.
CFormulaNodePtr CFormulaAddConst::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pArg->Clone(simplify);
    if (simplify) {
        if (f->IsZero()) return Const(m_dConst);
        if (f->IsConstant()) return Const(f->Value(0) + m_dConst);
    }
    return Make<CFormulaAddConst>(std::move(f), m_dConst);
}

CFormulaNodePtr CFormulaSubConst::Derive() const {
    if (IsConstant()) return Zero();
    return m_pArg->Derive();
}
// Folds as CFormulaAddConst does, but a zero argument gives the negated constant: 0 - 7 is -7.
CFormulaNodePtr CFormulaSubConst::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pArg->Clone(simplify);
    if (simplify) {
        if (f->IsZero()) return Const(-m_dConst);
        if (f->IsConstant()) return Const(f->Value(0) - m_dConst);
    }
    return Make<CFormulaSubConst>(std::move(f), m_dConst);
}

CFormulaNodePtr CFormulaConstSub::Derive() const {
    if (IsConstant()) return Zero();
    return Make<CFormulaNeg>(m_pArg->Derive());
}
// Here the constant is the left operand and the first constructor argument; in CFormulaSubConst it
// is the right operand and comes last. Mixing up the two nodes reverses the sign.
CFormulaNodePtr CFormulaConstSub::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pArg->Clone(simplify);
    if (simplify) {
        if (f->IsZero()) return Const(m_dConst);
        if (f->IsConstant()) return Const(m_dConst - f->Value(0));
    }
    return Make<CFormulaConstSub>(m_dConst, std::move(f));
}

CFormulaNodePtr CFormulaMulConst::Derive() const {
    if (IsConstant()) return Zero();
    return Make<CFormulaMulConst>(m_pArg->Derive(), m_dConst);
}
// A zero argument gives the zero node, which the parent can drop in turn. Only the argument is
// examined: a factor of 0 over a variable argument stays a product.
CFormulaNodePtr CFormulaMulConst::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pArg->Clone(simplify);
    if (simplify) {
        if (f->IsZero()) return Zero();
        if (f->IsConstant()) return Const(f->Value(0) * m_dConst);
    }
    return Make<CFormulaMulConst>(std::move(f), m_dConst);
}

CFormulaNodePtr CFormulaConstDiv::Derive() const {
    if (IsConstant()) return Zero();
    // (c/f)' is -(c·f') / (f·f): 6/x at x = 2 gives -(6·1)/4 = -1.5.
    return Make<CFormulaNeg>(Make<CFormulaDiv>(Make<CFormulaMulConst>(m_pArg->Derive(), m_dConst),
                                               Make<CFormulaMul>(m_pArg->Clone(TRUE), m_pArg->Clone(TRUE))));
}
CFormulaNodePtr CFormulaConstDiv::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pArg->Clone(simplify);
    // Plain floating-point division: a constant argument of 0 gives an infinity, or NaN when
    // m_dConst is 0 too. The result of 0 for a zero divisor belongs to CFormulaDivOrZero alone.
    if (simplify && f->IsConstant()) return Const(m_dConst / f->Value(0));
    return Make<CFormulaConstDiv>(m_dConst, std::move(f));
}

CFormulaNodePtr CFormulaDivConst::Derive() const {
    if (IsConstant()) return Zero();
    // The divisor does not depend on x, so the quotient rule is not needed: f/c gives f'/c.
    return Make<CFormulaDivConst>(m_pArg->Derive(), m_dConst);
}
CFormulaNodePtr CFormulaDivConst::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pArg->Clone(simplify);
    if (simplify) {
        if (f->IsZero()) return Zero();
        if (f->IsConstant()) return Const(f->Value(0) / m_dConst);
    }
    return Make<CFormulaDivConst>(std::move(f), m_dConst);
}

CFormulaNodePtr CFormulaConstPow::Derive() const {
    if (IsConstant()) return Zero();
    // (c^f)' is c^f · f' · ln c: 2^x at x = 3 gives 8 · 0.693, about 5.545. The base has to be
    // above 0, since std::log gives NaN for a negative one and minus infinity for 0.
    return Make<CFormulaMul>(Clone(TRUE), Make<CFormulaMulConst>(m_pArg->Derive(), std::log(m_dConst)));
}
CFormulaNodePtr CFormulaConstPow::Clone(BOOL simplify) const {
    return Make<CFormulaConstPow>(m_dConst, m_pArg->Clone(simplify));
}

CFormulaNodePtr CFormulaPowConst::Derive() const {
    if (IsConstant()) return Zero();
    // Exponents 0 and 1 are settled before the general rule. With exponent 0 that rule would
    // multiply f^-1 by 0, which is NaN where f is 0; with exponent 1 it would only add a needless
    // f^0.
    if (m_dConst == 0) return Zero();
    if (m_dConst == 1) return m_pArg->Derive();
    // n·f^(n-1)·f': for x³ at x = 2 this is 3·4·1 = 12.
    return Make<CFormulaMulConst>(
        Make<CFormulaMul>(Make<CFormulaPowConst>(m_pArg->Clone(TRUE), m_dConst - 1), m_pArg->Derive()), m_dConst);
}
// A power of a constant stays a power node here; CFormulaPow::Clone is where two constants fold
// into one number.
CFormulaNodePtr CFormulaPowConst::Clone(BOOL simplify) const {
    return Make<CFormulaPowConst>(m_pArg->Clone(simplify), m_dConst);
}

// ------------------------------------------------- two-operand operators

CFormulaNodePtr CFormulaAdd::Derive() const {
    if (IsConstant()) return Zero();
    return Make<CFormulaAdd>(m_pLeft->Derive(), m_pRight->Derive());
}
// Both operands are folded before they are tested. Addition does not depend on the order, so 3 + x
// and x + 3 both become x with an added 3; the nodes with one child let an outer constant be
// reached in fewer steps.
CFormulaNodePtr CFormulaAdd::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pLeft->Clone(simplify), g = m_pRight->Clone(simplify);
    if (simplify) {
        if (f->IsZero() && g->IsZero()) return Zero();
        if (f->IsConstant() && g->IsConstant()) return Const(f->Value(0) + g->Value(0));
        if (f->IsConstant()) return Make<CFormulaAddConst>(std::move(g), f->Value(0));
        if (g->IsConstant()) return Make<CFormulaAddConst>(std::move(f), g->Value(0));
    }
    return Make<CFormulaAdd>(std::move(f), std::move(g));
}

CFormulaNodePtr CFormulaSub::Derive() const {
    if (IsConstant()) return Zero();
    return Make<CFormulaSub>(m_pLeft->Derive(), m_pRight->Derive());
}
// Unlike a sum, a difference needs a separate node for each side: 3 - x becomes CFormulaConstSub
// and x - 3 becomes CFormulaSubConst.
CFormulaNodePtr CFormulaSub::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pLeft->Clone(simplify), g = m_pRight->Clone(simplify);
    if (simplify) {
        if (f->IsZero() && g->IsZero()) return Zero();
        if (f->IsConstant() && g->IsConstant()) return Const(f->Value(0) - g->Value(0));
        if (f->IsConstant()) return Make<CFormulaConstSub>(f->Value(0), std::move(g));
        if (g->IsConstant()) return Make<CFormulaSubConst>(std::move(f), g->Value(0));
    }
    return Make<CFormulaSub>(std::move(f), std::move(g));
}

CFormulaNodePtr CFormulaMul::Derive() const {
    if (IsConstant()) return Zero();
    // The product rule, f·g' + f'·g. The operands are copied folded but the derivatives are not,
    // so terms multiplied by 0 may remain until the result is cloned with simplify.
    return Make<CFormulaAdd>(Make<CFormulaMul>(m_pLeft->Clone(TRUE), m_pRight->Derive()),
                             Make<CFormulaMul>(m_pLeft->Derive(), m_pRight->Clone(TRUE)));
}
CFormulaNodePtr CFormulaMul::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pLeft->Clone(simplify), g = m_pRight->Clone(simplify);
    if (simplify) {
        // One zero operand is enough, and it is tested before the constants. The other operand is
        // dropped unevaluated, even where it would give an infinity or NaN.
        if (f->IsZero() || g->IsZero()) return Zero();
        if (f->IsConstant() && g->IsConstant()) return Const(f->Value(0) * g->Value(0));
        if (f->IsConstant()) return Make<CFormulaMulConst>(std::move(g), f->Value(0));
        if (g->IsConstant()) return Make<CFormulaMulConst>(std::move(f), g->Value(0));
    }
    return Make<CFormulaMul>(std::move(f), std::move(g));
}

namespace {
// (f'g - fg') / (g*g), the quotient written with the division node Div.
template <class Div>
CFormulaNodePtr QuotientRule(const CFormulaNode& f, const CFormulaNode& g) {
    // The division node is a parameter so that a derivative treats a zero divisor as the original
    // quotient does. For x / (x+1) at x = 1 this gives (1·2 - 1·1) / 4 = 0.25.
    return Make<Div>(Make<CFormulaSub>(Make<CFormulaMul>(f.Derive(), g.Clone(TRUE)),
                                       Make<CFormulaMul>(f.Clone(TRUE), g.Derive())),
                     Make<CFormulaMul>(g.Clone(TRUE), g.Clone(TRUE)));
}
}  // namespace

CFormulaNodePtr CFormulaDiv::Derive() const {
    if (IsConstant()) return Zero();
    return QuotientRule<CFormulaDiv>(*m_pLeft, *m_pRight);
}
CFormulaNodePtr CFormulaDiv::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pLeft->Clone(simplify), g = m_pRight->Clone(simplify);
    if (simplify) {
        // Testing the numerator first makes 0/0 fold to 0; the constant case below would give NaN.
        // A nonzero constant over a constant 0 still folds to an infinity.
        if (f->IsZero()) return Zero();
        if (f->IsConstant() && g->IsConstant()) return Const(f->Value(0) / g->Value(0));
        if (f->IsConstant()) return Make<CFormulaConstDiv>(f->Value(0), std::move(g));
        if (g->IsConstant()) return Make<CFormulaDivConst>(std::move(f), g->Value(0));
    }
    return Make<CFormulaDiv>(std::move(f), std::move(g));
}

CFormulaNodePtr CFormulaDivOrZero::Derive() const {
    if (IsConstant()) return Zero();
    // Where the divisor is 0 its square is 0 as well, so the derivative also gives 0 there.
    return QuotientRule<CFormulaDivOrZero>(*m_pLeft, *m_pRight);
}
CFormulaNodePtr CFormulaDivOrZero::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pLeft->Clone(simplify), g = m_pRight->Clone(simplify);
    if (simplify) {
        // Here a zero divisor gives zero just as a zero numerator does, so the whole quotient
        // disappears.
        if (f->IsZero() || g->IsZero()) return Zero();
        if (f->IsConstant() && g->IsConstant()) return Const(Quotient(f->Value(0), g->Value(0)));
        // A constant numerator over a variable divisor gets no shorter node: CFormulaConstDiv
        // folds by plain division, so the rule that a zero divisor gives 0 would be lost once the
        // divisor became 0.
        if (g->IsConstant()) return Make<CFormulaDivConst>(std::move(f), g->Value(0));
    }
    return Make<CFormulaDivOrZero>(std::move(f), std::move(g));
}

CFormulaNodePtr CFormulaPow::Derive() const {
    if (IsConstant()) return Zero();
    // f^g · (g'·ln f + f'·g / f), for an exponent that may vary as well as the base. For x^x at x
    // = 2 this is 4 · (0.693 + 1), about 6.77. The logarithm needs a base above 0.
    return Make<CFormulaMul>(
        Clone(TRUE),
        Make<CFormulaAdd>(Make<CFormulaMul>(m_pRight->Derive(), Make<CFormulaLn>(m_pLeft->Clone(TRUE))),
                          Make<CFormulaDiv>(Make<CFormulaMul>(m_pLeft->Derive(), m_pRight->Clone(TRUE)),
                                            m_pLeft->Clone(TRUE))));
}
CFormulaNodePtr CFormulaPow::Clone(BOOL simplify) const {
    CFormulaNodePtr f = m_pLeft->Clone(simplify), g = m_pRight->Clone(simplify);
    if (simplify) {
        // There is no shortcut for a zero operand as in the product, because std::pow(0, 0) is 1.
        // When just one side is constant, the nodes chosen below have simpler derivatives that do
        // without a logarithm of a variable base.
        if (f->IsConstant() && g->IsConstant()) return Const(std::pow(f->Value(0), g->Value(0)));
        if (f->IsConstant()) return Make<CFormulaConstPow>(f->Value(0), std::move(g));
        if (g->IsConstant()) return Make<CFormulaPowConst>(std::move(f), g->Value(0));
    }
    return Make<CFormulaPow>(std::move(f), std::move(g));
}

// ---------------------------------------------------- numeric services

double CFormulaNode::Diff(double x, int order, double h) const {
    // A negative order has no meaning here and gives NaN rather than an error.
    if (order < 0) return std::numeric_limits<double>::quiet_NaN();
    if (order == 0) return Value(x);
    // h must not be 0. The result is off by an amount that grows with h: x² at x = 3 with h =
    // 0.001 gives 6.001 instead of 6.
    if (order == 1) return (Value(x + h) - Value(x)) / h;
    // The n-th forward difference: sum over k of (-1)^(n-k) C(n,k) f(x+kh).
    double sum = 0, binom = 1;
    // For order 2 the terms are f(x) - 2f(x+h) + f(x+2h): binom runs 1, 2, 1 and the sign is plus
    // when order - k is even.
    for (int k = 0; k <= order; ++k) {
        const double term = binom * Value(x + k * h);
        sum += ((order - k) % 2 == 0) ? term : -term;
        // Multiplying before dividing keeps each coefficient a whole number, as long as a double
        // can hold the product exactly.
        binom = binom * (order - k) / (k + 1);
    }
    // A small h with a high order magnifies rounding errors: h = 0.001 at order 3 divides by a
    // billionth.
    return sum / std::pow(h, order);
}

// Newton's method, with the slope estimated by Diff instead of a derived tree. For x² - 4 from 3
// the value is 5 and the slope about 6, so the next x is about 2.167. eps limits how far the
// function's value may be from 0, not how far x may be from the root.
double CFormulaNode::FindRoot(double x0, double eps) const {
    double x = x0;
    double y = Value(x);
    for (int i = 0; i < FormulaRootIterations && std::fabs(y) > eps; ++i) {
        const double d = Diff(x, 1, 0.000001);
        x = x - y / d;
        y = Value(x);
    }
    // Reached on success, after the last allowed step, or when y has become NaN, for instance
    // after a slope of 0. Comparisons with NaN are false, so that case ends the loop and also
    // fails this test.
    if (std::fabs(y) <= eps) return x;
    return std::numeric_limits<double>::quiet_NaN();
}

double CFormulaNode::IntegrateTrapezoid(double a, double b, int n) const {
    if (n < 1) return std::numeric_limits<double>::quiet_NaN();
    const double h = (b - a) / n;
    // The two ends count half and the inner points fully. x² from 0 to 2 with n = 2 gives 0 + 1 +
    // 2 = 3, against an exact 8/3. With b below a, h is negative and so the integral changes sign.
    double sum = h * Value(a) / 2;
    double x = a + h;
    // There are n - 1 inner points, so x has arrived at b, apart from rounding, when the loop
    // ends. With n = 1 the loop is skipped and x is b already.
    for (int i = 0; i < n - 1; ++i) {
        sum = sum + h * Value(x);
        x = x + h;
    }
    return sum + h * Value(x) / 2;
}

double CFormulaNode::IntegrateMidpoint(double a, double b, int n) const {
    if (n < 1) return std::numeric_limits<double>::quiet_NaN();
    const double h = (b - a) / n;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        // a is the caller's value in a local copy and serves as the left edge of the current
        // strip. x² from 0 to 2 with n = 2 takes the points 0.5 and 1.5 and gives 0.25 + 2.25 =
        // 2.5.
        sum = sum + h * Value(a + h / 2);
        a = a + h;
    }
    return sum;
}

double CFormulaNode::IntegrateSimpson(double a, double b, int n) const {
    if (n < 1) return std::numeric_limits<double>::quiet_NaN();
    // Simpson's rule works on pairs of strips, so an odd n is raised by one, before h is computed
    // from it: 3 becomes 4.
    if (n % 2 != 0) ++n;
    const double h = (b - a) / n;
    double sum = Value(a);
    double x = a;
    for (int i = 1; i < n; ++i) {
        x = x + h;
        // Odd points weigh 4 and even inner points 2; with the two ends at 1, n = 4 gives 1, 4, 2,
        // 4, 1. x² from 0 to 2 with n = 2 gives (0 + 4 + 4) / 3, exactly 8/3.
        sum = sum + (i % 2 != 0 ? 4 : 2) * Value(x);
    }
    x = x + h;
    sum = sum + Value(x);
    return h / 3 * sum;
}

// ---------------------------------------------------------- instances

#define VK_FORMULA_INSTANTIATE_DERIVE(F)                                                   \
    template CFormulaNodePtr CFormulaFunctionOfX<EFormulaFunction::F>::Derive() const;   \
    template CFormulaNodePtr CFormulaFunctionOfX<EFormulaFunction::F>::Clone(BOOL) const; \
    template CFormulaNodePtr CFormulaFunction<EFormulaFunction::F>::Derive() const;      \
    template CFormulaNodePtr CFormulaFunction<EFormulaFunction::F>::Clone(BOOL) const;

// The template bodies above exist only in this source file, so these explicit instances are what
// other files link against. A function left out of the list would have no Derive or Clone to link.
VK_FORMULA_FOR_EACH_FUNCTION(VK_FORMULA_INSTANTIATE_DERIVE)
#undef VK_FORMULA_INSTANTIATE_DERIVE
