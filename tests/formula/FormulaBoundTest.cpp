// Formulas over statistics: references bound as numbers, and the text
// substitution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "formula/FormulaBound.h"
#include "formula/FormulaParser.h"
#include "tests/formula/FormulaTestUtil.h"

namespace {

TEST(BoundFormula, NegativeValueStaysOneOperand) {
    CBoundFormula f("5-[A]");
    ASSERT_EQ(f.GetReferenceCount(), 1);
    EXPECT_TRUE(f.SetValue("A", -3));
    EXPECT_EQ(f.Value(), 8);
    EXPECT_TRUE(f.SetValue(0, 3));
    EXPECT_EQ(f.Value(), 2);

    CBoundFormula g("[A]^[B]*-[C]");
    g.SetValue("A", -2);
    g.SetValue("B", 3);
    g.SetValue("C", -1);
    EXPECT_EQ(g.Value(), -8);
}

TEST(BoundFormula, References) {
    CBoundFormula f("([Hits]+[Walks])/([At Bats]+[Walks]) + [Pct.]*0");
    ASSERT_EQ(f.GetReferenceCount(), 4);
    EXPECT_EQ(f.GetReferenceName(0), "Hits");
    EXPECT_EQ(f.GetReferenceName(1), "Walks");
    EXPECT_EQ(f.GetReferenceName(2), "At Bats");
    EXPECT_EQ(f.GetReferenceName(3), "Pct.");
    EXPECT_EQ(f.FindReference("At Bats"), 2);
    EXPECT_EQ(f.FindReference("at bats"), -1);  // names match exactly
    EXPECT_FALSE(f.SetValue("Runs", 1));
    EXPECT_FALSE(f.SetValue(4, 1));
    EXPECT_FALSE(f.SetValue(-1, 1));

    f.SetValue("Hits", 30);
    f.SetValue("Walks", 10);
    f.SetValue("At Bats", 90);
    f.SetValue("Pct.", 7);
    EXPECT_DOUBLE_EQ(f.Value(), 0.4);
    f.SetValue("Walks", 30);
    EXPECT_DOUBLE_EQ(f.Value(), 0.5);
}

TEST(BoundFormula, ManyReferencesAndUnboundOnes) {
    CString text;
    for (int i = 0; i < 15; ++i) text += CString::Sprintf("%s[S%d]", i ? "+" : "", i);
    CBoundFormula f(text);
    ASSERT_EQ(f.GetReferenceCount(), 15);
    for (int i = 0; i < 15; ++i) f.SetValue(i, i + 1);
    EXPECT_EQ(f.Value(), 120);

    // a reference never given a value reads as its bracketed name would
    CBoundFormula unbound("[Unknown]+[2]+[A]");
    unbound.SetValue("A", 1);
    EXPECT_EQ(unbound.Value(), 3);
    // a "[" without "]" and an empty pair are no references
    CBoundFormula odd("[]+2");
    EXPECT_EQ(odd.GetReferenceCount(), 0);
    EXPECT_EQ(odd.Value(), 2);
    EXPECT_EQ(CBoundFormula("2*[A").GetReferenceCount(), 0);
    CBoundFormula nested("[[A]]*2");
    ASSERT_EQ(nested.GetReferenceCount(), 1);
    nested.SetValue("A", 4);
    EXPECT_EQ(nested.Value(), 8);
}

TEST(BoundFormula, TreeAndCopies) {
    CBoundFormula f("[A]/2+SQRT([B])");
    f.SetValue("A", 3);
    f.SetValue("B", 16);
    EXPECT_EQ(f.GetTree()->GetText(), "([A])/2+sqrt([B])");
    CFormulaNodePtr copy = f.GetTree()->Clone(TRUE);
    EXPECT_EQ(copy->Value(0), 5.5);
    f.SetValue("B", 4);
    EXPECT_EQ(copy->Value(0), 3.5);  // a copy reads the formula's values
    EXPECT_TRUE(IsNode<CFormulaZero>(f.GetTree()->Derive()->Clone(TRUE)));
    CBoundFormula moved = std::move(f);
    EXPECT_EQ(moved.Value(), 3.5);
    CBoundFormula empty;
    EXPECT_EQ(empty.Value(), 0);
    EXPECT_EQ(empty.GetReferenceCount(), 0);
}

// Bound values give what the text with the values written in gives, zero
// values included. Where the text divides by a zero that it cannot fold
// away (a number over 0, which the statistics pages show as 0 rather than
// evaluate), the text reads as an infinity or NaN; the bound value is then
// finite, its division by zero read as 0.
TEST(BoundFormula, AgreesWithTextSubstitution) {
    const char* formulas[] = {
        "[H]/[AB]", "([H]+[W]+[HBP])/([AB]+[W]+[HBP]+[SF])", "[TB]/[AB]", "[K]*9/[IP]", "[A]-[B]-[C]",
        "5-[A]", "[A]*-[B]", "[A]^2-[B]", "[A]-[A]", "[A]/[A]", "SQRT([A]*[A]+[B]*[B])", "LN([A])+[B]",
        "([A]+[B])/2-[C]/([A]+1)", "([H]+[BB])/[PA]", "[ER]*9/[IP]", "[H]/[AB]*100+[W]",
    };
    const char* names[] = {"H", "AB", "W", "HBP", "SF", "TB", "K", "IP", "A", "B", "C", "BB", "PA", "ER"};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> positive(0.5, 500);
    std::uniform_int_distribution<int> whole(-40, 40);
    std::uniform_int_distribution<int> coin(0, 2);
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        CBoundFormula bound(formula);
        for (int round = 0; round < 30; ++round) {
            CString text(formula);
            for (const char* name : names) {
                // whole values, some negative, fractions, and zeros: every
                // value in round 0, about a third of them later
                double v = round % 2 ? positive(random) : whole(random);
                if (round == 0 || (round >= 20 && coin(random) == 0)) v = 0;
                if (std::strcmp(formula, "LN([A])+[B]") == 0 && std::strcmp(name, "A") == 0 && v <= 0) v = 1.5;
                // the value as the text writes it, six decimals
                v = GetFormulaNumber(CString::Sprintf("%f", v));
                ReplaceFormulaReference(text, name, v);
                bound.SetValue(name, v);
            }
            const double fromText = ParseFormulaText(text, "X")->Value(0);
            if (std::isfinite(fromText))
                EXPECT_TRUE(SameNumber(bound.Value(), fromText, 1e-13)) << text.GetString() << " " << bound.Value();
            else
                EXPECT_TRUE(std::isfinite(bound.Value())) << text.GetString() << " " << bound.Value();
        }
    }
}

// A division whose divisor is 0 gives 0, however the divisor comes about,
// in the formula and in every copy of its tree.
TEST(BoundFormula, ZeroDivisorsGiveZero) {
    struct Case { const char* formula; std::vector<std::pair<const char*, double>> values; double want; };
    const Case cases[] = {
        {"([H]+[BB])/[PA]", {{"H", 3}, {"BB", 2}, {"PA", 0}}, 0},
        {"[ER]*9/[IP]", {{"ER", 5}, {"IP", 0}}, 0},
        {"[H]/[AB]", {{"H", 0}, {"AB", 0}}, 0},
        {"[H]/[AB]", {{"H", 3}, {"AB", 0}}, 0},
        {"[H]/[AB]", {{"H", 3}, {"AB", 4}}, 0.75},
        {"[A]/[A]", {{"A", 0}}, 0},
        {"[A]/[A]", {{"A", -2}}, 1},
        {"5/[A]", {{"A", 0}}, 0},
        {"[A]/([B]-[C])", {{"A", 7}, {"B", 2}, {"C", 2}}, 0},
        {"[A]/[B]+[C]", {{"A", 7}, {"B", 0}, {"C", 2}}, 2},  // only the division reads 0
        {"1/[A]*[B]", {{"A", 0}, {"B", 4}}, 0},
        {"[A]/0+5/0-0/0+[B]", {{"A", 1}, {"B", 4}}, 4},
        {"[A]/(1/[B])", {{"A", 3}, {"B", 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        CBoundFormula f(c.formula);
        for (const auto& [name, value] : c.values) EXPECT_TRUE(f.SetValue(name, value)) << name;
        EXPECT_EQ(f.Value(), c.want);
        EXPECT_EQ(f.GetTree()->Clone(TRUE)->Value(0), c.want);
        EXPECT_EQ(f.GetTree()->Clone(FALSE)->Value(0), c.want);
        EXPECT_TRUE(std::isfinite(f.GetTree()->Derive()->Clone(TRUE)->Value(0)));
    }
    // The text path gives 0 where its divisor is written as a zero.
    for (const char* text : {"(3.000000+2.000000)/0.000000", "5.000000*9/0.000000"})
        EXPECT_EQ(ParseFormulaText(text, "X")->Value(0), 0) << text;
}

TEST(FormulaText, ValuesAndSubstitution) {
    EXPECT_EQ(FormulaValueText(3), "3.000000");
    EXPECT_EQ(FormulaValueText(0.125), "0.125000");
    EXPECT_EQ(FormulaValueText(-3), "(-3.000000)");
    CString text("5-[A]+[A]*[B]");
    EXPECT_EQ(ReplaceFormulaReference(text, "A", -3), 2);
    EXPECT_EQ(ReplaceFormulaReference(text, "B", 2), 1);
    EXPECT_EQ(text, "5-(-3.000000)+(-3.000000)*2.000000");
    EXPECT_EQ(ParseFormulaText(text, "X")->Value(0), 2);
    EXPECT_EQ(ReplaceFormulaReference(text, "C", 1), 0);
}

}  // namespace
