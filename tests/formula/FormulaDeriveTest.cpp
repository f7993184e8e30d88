// Derivatives, copies and the numeric services.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "formula/FormulaParser.h"
#include "tests/formula/FormulaTestUtil.h"

namespace {

// Parses with X as the variable. The returned pointer owns the whole tree, so a test can drop the
// text and keep the result.
CFormulaNodePtr Parse(const char* text) { return ParseFormulaText(text, "X"); }

// Every function, on the bare variable (a leaf) and on an expression, and
// every operator. All are smooth near the points below.
const char* const kFormulas[] = {
    "EXP(X)", "SIN(X)", "COS(X)", "TAN(X)", "COT(X)", "SINH(X)", "COSH(X)", "TANH(X)", "COTH(X)",
    "ABS(X)", "CEIL(X)", "FLOOR(X)", "LG(X)", "LN(X)", "SQRT(X)", "ASIN(X)", "ACOS(X)", "ATAN(X)",
    "EXP(0.5*X+0.1)", "SIN(0.5*X+0.1)", "COS(0.5*X+0.1)", "TAN(0.5*X+0.1)", "COT(0.5*X+0.1)",
    "SINH(0.5*X+0.1)", "COSH(0.5*X+0.1)", "TANH(0.5*X+0.1)", "COTH(0.5*X+0.1)", "ABS(0.5*X-1)",
    "CEIL(0.5*X+0.1)", "FLOOR(0.5*X+0.1)", "LG(0.5*X+0.1)", "LN(0.5*X+0.1)", "SQRT(0.5*X+0.1)",
    "ASIN(0.5*X+0.1)", "ACOS(0.5*X+0.1)", "ATAN(0.5*X+0.1)",
    "X*X", "X^2", "X^3", "X^1", "X^0", "2^X", "X^X", "SIN(X)^COS(X)", "SIN(X)*SIN(X)",
    "X+1", "X-1", "1-X", "3*X", "X/3", "3/X", "-X", "-SIN(X)", "X+SIN(X)", "X-SIN(X)",
    "X*SIN(X)", "SIN(X)/X", "X*X*X+2*X-5", "(X+1)/(X*X+1)", "SIN(COS(X))", "LN(X*X+1)",
};

// The points stay off the kinks and inside the domains of kFormulas: 0.5*X+0.1 runs from 0.2 to
// 0.45, within ASIN's range and between CEIL's steps, and 0.5*X-1 stays negative, so ABS never
// turns. A new point or formula must keep to this.
const double kPoints[] = {0.2, 0.45, 0.7};

TEST(FormulaDerive, MatchesTheDifferenceQuotient) {
    for (const char* f : kFormulas) {
        SCOPED_TRACE(f);
        CFormulaNodePtr n = Parse(f);
        CFormulaNodePtr d = n->Derive();
        for (double x : kPoints) {
            // A step of 1e-6 leaves a rounding error of about 1e-10 for values near 1, far below
            // the tolerance used here.
            const double h = 1e-6;
            const double quotient = (n->Value(x + h) - n->Value(x - h)) / (2 * h);
            const double derived = d->Value(x);
            // The tolerance is absolute for small slopes and relative for steep ones: 3/X at 0.2
            // has slope -75, which allows 7.5e-4.
            EXPECT_NEAR(derived, quotient, 1e-5 * std::fmax(1.0, std::fabs(quotient))) << "at " << x;
        }
    }
}

TEST(FormulaDerive, Shapes) {
    // The node being differentiated is a temporary, gone after this statement, so the derivative
    // must not point back into it.
    CFormulaNodePtr d = CFormulaXSquared().Derive();
    ASSERT_TRUE(IsNode<CFormulaLinear>(d));
    EXPECT_EQ(d->GetText(), "2*x+0");
    EXPECT_EQ(d->Value(3), 6);

    CFormulaMul xx(std::make_unique<CFormulaX>(), std::make_unique<CFormulaX>());
    EXPECT_EQ(xx.Derive()->Value(2.5), 5);

    // The sum's derivative must already be a zero node as Derive returns it, with no folding copy
    // in between.
    CFormulaAdd constants(std::make_unique<CFormulaConstant>(2), std::make_unique<CFormulaConstant>(3));
    EXPECT_TRUE(IsNode<CFormulaZero>(constants.Derive()));
    // Gamma is differentiated as a step function: the stored rule.
    EXPECT_TRUE(IsNode<CFormulaZero>(CFormulaGammaX().Derive()));
    EXPECT_TRUE(IsNode<CFormulaZero>(Parse("GAMMA(2*X)")->Derive()));
}

TEST(FormulaClone, FoldsOnlyWhenAsked) {
    CFormulaAdd sum(std::make_unique<CFormulaConstant>(2), std::make_unique<CFormulaConstant>(3));
    CFormulaNodePtr folded = sum.Clone(TRUE);
    ASSERT_TRUE(IsNode<CFormulaConstant>(folded));
    EXPECT_EQ(folded->Value(0), 5);
    CFormulaNodePtr copy = sum.Clone(FALSE);
    ASSERT_TRUE(IsNode<CFormulaAdd>(copy));
    // The cast is valid only because the ASSERT above stops the test when the copy has another
    // type.
    EXPECT_TRUE(IsNode<CFormulaConstant>(static_cast<const CFormulaAdd&>(*copy).GetLeft()));
    EXPECT_EQ(copy->GetText(), "2+3");

    // Folding evaluates 1/0 as floating point does and keeps the infinity in a constant node.
    CFormulaConstDiv overZero(1.0, std::make_unique<CFormulaConstant>(0));
    CFormulaNodePtr inf = overZero.Clone(TRUE);
    ASSERT_TRUE(IsNode<CFormulaConstant>(inf));
    EXPECT_EQ(inf->Value(0), std::numeric_limits<double>::infinity());

    EXPECT_TRUE(IsNode<CFormulaZero>(CFormulaConstant(0).Clone(TRUE)));
    EXPECT_TRUE(IsNode<CFormulaConstant>(CFormulaConstant(0).Clone(FALSE)));
    // The last argument is the x^2 coefficient; when it is 0 a folding copy drops to the linear
    // node, while a plain copy keeps the type.
    EXPECT_TRUE(IsNode<CFormulaLinear>(CFormulaQuadratic(1, 2, 0).Clone(TRUE)));
    EXPECT_TRUE(IsNode<CFormulaQuadratic>(CFormulaQuadratic(1, 2, 0).Clone(FALSE)));

    CFormulaMul mul(std::make_unique<CFormulaConstant>(2), std::make_unique<CFormulaX>());
    EXPECT_TRUE(IsNode<CFormulaMulConst>(mul.Clone(TRUE)));
}

// A copy, folded or not, and a derivative's copy have the same values.
TEST(FormulaClone, KeepsTheValue) {
    for (const char* f : kFormulas) {
        SCOPED_TRACE(f);
        CFormulaNodePtr n = Parse(f);
        CFormulaNodePtr d = n->Derive();
        CFormulaNodePtr plain = n->Clone(FALSE), folded = n->Clone(TRUE), derivedCopy = d->Clone(TRUE);
        EXPECT_EQ(plain->GetText(), n->GetText());
        for (double x : kPoints) {
            EXPECT_TRUE(SameNumber(plain->Value(x), n->Value(x)));
            // Folding may regroup the arithmetic and so change the last digits, hence a tolerance
            // that the plain copy does without.
            EXPECT_TRUE(SameNumber(folded->Value(x), n->Value(x), 1e-12));
            EXPECT_TRUE(SameNumber(derivedCopy->Value(x), d->Value(x), 1e-12));
        }
    }
}

TEST(FormulaNumeric, DiffAndIntegrals) {
    CFormulaXSquared x2;
    // The first difference is one-sided: (3.001^2 - 9) / 0.001 = 6.001, where a central one would
    // give 6.
    EXPECT_NEAR(x2.Diff(3, 1, 0.001), 6.001, 1e-9);
    EXPECT_EQ(x2.Diff(3, 0, 0.001), 9);
    EXPECT_NEAR(x2.Diff(3, 2, 0.001), 2, 1e-5);
    EXPECT_TRUE(std::isnan(x2.Diff(3, -1, 0.001)));

    // Simpson's rule is exact for x^2, so two intervals are enough: 1.5/3 * (0 + 4*2.25 + 9) = 9.
    EXPECT_NEAR(x2.IntegrateSimpson(0, 3, 2), 9, 1e-12);
    EXPECT_NEAR(x2.IntegrateSimpson(0, 3, 4), 9, 1e-12);
    // Simpson's rule takes intervals in pairs, so an odd count has to be made even. The tolerance
    // is smaller than the gap between doubles near 9, so both calls must return the same number.
    EXPECT_NEAR(x2.IntegrateSimpson(0, 3, 3), x2.IntegrateSimpson(0, 3, 4), 1e-15);
    CFormulaX x;
    EXPECT_NEAR(x.IntegrateTrapezoid(0, 2, 4), 2, 1e-12);
    EXPECT_NEAR(x.IntegrateMidpoint(0, 2, 4), 2, 1e-12);
    EXPECT_NEAR(Parse("SIN(X)")->IntegrateSimpson(0, 3.141592653589793, 100), 2, 1e-7);
    // A count of zero or less gives NaN from each of the three rules.
    EXPECT_TRUE(std::isnan(x.IntegrateTrapezoid(0, 2, 0)));
    EXPECT_TRUE(std::isnan(x.IntegrateMidpoint(0, 2, -1)));
    EXPECT_TRUE(std::isnan(x.IntegrateSimpson(0, 2, 0)));
}

TEST(FormulaNumeric, FindRoot) {
    CFormulaAddConst xMinus2(std::make_unique<CFormulaX>(), -2);
    EXPECT_NEAR(xMinus2.FindRoot(0, 0.000001), 2, 0.000001);
    EXPECT_EQ(xMinus2.FindRoot(2, 0.000001), 2);  // already a root
    EXPECT_NEAR(Parse("X*X-2")->FindRoot(1, 1e-12), std::sqrt(2.0), 1e-9);
    // Newton's method that never converges stops and says so.
    EXPECT_TRUE(std::isnan(Parse("X*X+1")->FindRoot(0.5, 1e-9)));
    // ATAN has a root at 0, but from 1.5 the first Newton step lands near -1.69, farther out on
    // the other side, and the steps keep growing.
    EXPECT_TRUE(std::isnan(Parse("ATAN(X)")->FindRoot(1.5, 1e-12)));
}

}  // namespace

namespace {

// x, counting how often the folding asks whether it is constant; past a
// budget it throws, so a walk that grows with the paths through a tree
// fails at once rather than running for minutes.
struct ShapeCounter {
    long asked = 0;
    // The default of 0 makes the first question throw, so a test has to set a budget.
    long budget = 0;
};

class CCountingX final : public CFormulaNode {
public:
    explicit CCountingX(ShapeCounter* counter) : m_pCounter(counter) {}
    CString GetText() const override { return "x"; }
    CString GetTeX() const override { return "x"; }
    CFormulaNodePtr Derive() const override { return std::make_unique<CFormulaConstant>(1.0); }
    // Copies share the counter whether folded or not, so leaves duplicated into a derivative count
    // against the same budget.
    CFormulaNodePtr Clone(BOOL) const override { return std::make_unique<CCountingX>(m_pCounter); }
    double Value(double x) const override { return x; }
    SShape Shape() const override {
        // The count rises before the comparison, so a budget of 1000 allows 1000 questions and the
        // next one throws.
        if (++m_pCounter->asked > m_pCounter->budget) throw std::runtime_error("the folding walks the tree too often");
        return {FALSE, FALSE};
    }

private:
    // Not owned: the counter must outlive the tree and every copy made from it.
    ShapeCounter* m_pCounter;
};

// x^2/x^1/x^1/... with the given number of divisions, every x counting.
CFormulaNodePtr DivisionChain(ShapeCounter* counter, int divisions) {
    auto x = [&] { return std::make_unique<CCountingX>(counter); };
    CFormulaNodePtr tree = std::make_unique<CFormulaPow>(x(), std::make_unique<CFormulaConstant>(2.0));
    // Each pass puts the tree so far on the left of a new division, so n divisions give depth n
    // and n + 1 counting leaves.
    for (int i = 0; i < divisions; ++i)
        tree = std::make_unique<CFormulaDiv>(
            std::move(tree), std::make_unique<CFormulaPow>(x(), std::make_unique<CFormulaConstant>(1.0)));
    return tree;
}

}  // namespace

TEST(FormulaDerive, FoldingAsksEachNodeOnce) {
    ShapeCounter counter{0, 1000};
    CFormulaNodePtr tree = DivisionChain(&counter, 30);
    EXPECT_FALSE(tree->IsConstant());
    EXPECT_FALSE(tree->IsZero());
    // One walk: each of the 31 leaves once per question.
    EXPECT_EQ(counter.asked, 2 * 31);
}

TEST(FormulaDerive, SimplifyingTheDerivativeOfADeepQuotientStaysSmall) {
    // The derivative of twenty divisions, folded: the walk is bounded by the
    // size of the trees, not by the number of their paths.
    ShapeCounter counter{0, 200000};
    CFormulaNodePtr tree = DivisionChain(&counter, 20);
    CFormulaNodePtr folded = tree->Derive()->Clone(TRUE);
    // The chain equals x^2/x^20 = x^-18, whose slope at 1.3 is about -0.123, so the absolute
    // tolerance of 1e-4 applies.
    const double h = 1e-6, x = 1.3;
    const double quotient = (tree->Value(x + h) - tree->Value(x - h)) / (2 * h);
    EXPECT_NEAR(folded->Value(x), quotient, 1e-4 * std::fmax(1.0, std::fabs(quotient)));

    // The same formula through the parser.
    CString text = "x^2";
    // The text mixes x and X, so the result also depends on the parser reading both as the
    // variable.
    for (int i = 0; i < 20; ++i) text += "/X^1";
    CFormulaNodePtr parsed = Parse(text);
    EXPECT_NEAR(parsed->Derive()->Clone(TRUE)->Value(x), quotient, 1e-4 * std::fmax(1.0, std::fabs(quotient)));
}
