// The parser: values and node shapes of formula texts, the mended sign
// rules, number reading and the text it hands back.
#include <gtest/gtest.h>

#include "tests/common/TestLocale.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "formula/FormulaBound.h"
#include "formula/FormulaParser.h"
#include "tests/formula/FormulaTestUtil.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Parses with X as the variable and evaluates at x. The temporary tree lives until the end of the
// full expression, so Value still has its nodes.
double ValueOf(const char* text, double x = 0) {
    return ParseFormulaText(text, "X")->Value(x);
}

// A formula text, the value given to X and the result. Rows without X leave x at 0.
struct ValueCase {
    const char* text;
    double x;
    double value;
};

// Some rows worth tracing: "2^3^2" is (2^3)^2 = 64, not 2^9; "-2^2" negates after the power and
// gives -4; "2e-X" has no digits after the e, so it reads as 2 minus X, which is -1 at X = 3. "SIN
// (X)" is 0 because the blank keeps it from being a function call. "X/0" gives 0, whereas "5/0" is
// infinite and "0/0" is NaN.
const ValueCase kValueCases[] = {
    // every text gives a tree
    {"", 0, 0}, {"abc", 0, 0}, {"+", 0, 0}, {"3abc", 0, 3}, {"2X", 0, 2}, {"[Hits]", 0, 0}, {"ERR", 0, 0},
    // an empty right side reads as 0
    {"5+", 0, 5}, {"5*", 0, 0}, {"5/", 0, kInf},
    {"X", 3, 3}, {"x", 3, 3}, {"X^2", 3, 9}, {"X*X", 3, 9}, {"2*X", 3, 6}, {"X^2", 0, 0},
    // left-associative, the power sign included
    {"2^3^2", 0, 64}, {"8/4/2", 0, 1}, {"2-3-4", 0, -5}, {"-2^2", 0, -4},
    // a sign after an operator or in an exponent belongs to its operand
    {"2*-3", 0, -6}, {"2 * -3", 0, -6}, {"2/-4", 0, -0.5}, {"2^-1", 0, 0.5}, {"2--3", 0, 5}, {"2+-3", 0, -1},
    {"2-+3", 0, -1}, {"2*+3", 0, 6}, {"-2*-3", 0, 6}, {"X*-2", 3, -6}, {"X^-1", 4, 0.25}, {"5--3.000000", 0, 8},
    {"1e-5", 0, 0.00001}, {"1E+5", 0, 100000}, {"1e5", 0, 100000}, {"2.5E-07", 0, 2.5e-7}, {"1,5e-1", 0, 0.15},
    {"3-1e-5", 0, 2.99999}, {"1e-5-1", 0, -0.99999}, {"X*1e+2", 2, 200}, {"M_E-1", 0, std::numbers::e - 1},
    {"2e-X", 3, -1},
    // "." and "," are decimal points
    {"1.5", 0, 1.5}, {"1,5", 0, 1.5}, {"12.500000/5.000000", 0, 2.5},
    {"X/0", 3, 0}, {"5/0", 0, kInf}, {"0/0", 0, kNaN},
    {"A-A", 0, 0}, {"A/A", 0, 1}, {"X+X", 2, 4}, {"X + X", 2, 4},
    {"((2)+(3))", 0, 5}, {"2 * (X + 1)", 0, 2}, {"+(X)", 7, 7}, {"[2]*{3}", 0, 6},
    {"-PI", 0, -std::numbers::pi}, {"-pi", 0, -std::numbers::pi}, {"pi", 0, std::numbers::pi}, {"-5", 0, -5},
    {"M_SQRT2", 0, std::numbers::sqrt2}, {" m_pi_2 ", 0, std::numbers::pi / 2},
    {"SIN(0)", 0, 0}, {"LN(1)", 0, 0}, {"GAMMA(5)", 0, 24}, {"COTH(1)", 0, std::cosh(1.0) / std::sinh(1.0)},
    {"SIN(X)", 0.5, std::sin(0.5)}, {"SIN(2*X)", 0.5, std::sin(1.0)}, {"SIN (X)", 0.5, 0}, {"sqrt(X)", 9, 3},
    {"COSH(X)", 1, std::cosh(1.0)}, {"COS(X)", 1, std::cos(1.0)}, {"ABS(-3)", 0, 3}, {"LG(1000)", 0, 3},
    {"FLOOR(X/2)", 5, 2}, {"EXP(1)", 0, std::numbers::e}, {"GAMMA(X+1)", 4, 24},
    // every bracket of a long formula is read, not only the first ten
    {"[1]+[1]+[1]+[1]+[1]+[1]+[1]+[1]+[1]+[1]+[1]+[1]", 0, 12},
    {"((((((((((((1))))))))))))*2", 0, 2},
};

TEST(FormulaParser, Values) {
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.text);
        const double v = ValueOf(c.text, c.x);
        // Goes through SameNumber because a plain comparison would fail the "0/0" row, NaN being
        // unequal to itself.
        EXPECT_TRUE(SameNumber(v, c.value)) << v << " expected " << c.value;
    }
}

// Pins which node class the parser picks, which values alone cannot show. Blanks and spelling
// matter: "X+X" folds to a CFormulaMulConst but "X + X" stays a CFormulaAdd, and "X*X" becomes
// CFormulaXSquared while "x*x" with the variable named X becomes CFormulaSqr. "X^2" is a
// CFormulaPowConst although it prints like x squared.
TEST(FormulaParser, NodeShapes) {
    EXPECT_TRUE(IsNode<CFormulaConstant>(ParseFormulaText("", "X")));
    EXPECT_TRUE(IsNode<CFormulaConstant>(ParseFormulaText("abc", "X")));
    EXPECT_TRUE(IsNode<CFormulaZero>(ParseFormulaText("5*", "X")));
    EXPECT_TRUE(IsNode<CFormulaZero>(ParseFormulaText("X/0", "X")));
    EXPECT_TRUE(IsNode<CFormulaZero>(ParseFormulaText("A-A", "X")));
    EXPECT_TRUE(IsNode<CFormulaZero>(ParseFormulaText("SIN(0)", "X")));
    EXPECT_TRUE(IsNode<CFormulaZero>(ParseFormulaText("LN(1)", "X")));
    EXPECT_TRUE(IsNode<CFormulaConstant>(ParseFormulaText("GAMMA(5)", "X")));
    EXPECT_TRUE(IsNode<CFormulaConstant>(ParseFormulaText("A/A", "X")));
    EXPECT_TRUE(IsNode<CFormulaX>(ParseFormulaText("X", "X")));
    EXPECT_TRUE(IsNode<CFormulaX>(ParseFormulaText("x", "X")));
    EXPECT_TRUE(IsNode<CFormulaX>(ParseFormulaText("+(X)", "X")));
    EXPECT_TRUE(IsNode<CFormulaXSquared>(ParseFormulaText("X*X", "X")));
    EXPECT_TRUE(IsNode<CFormulaSqr>(ParseFormulaText("x*x", "X")));  // the variable's own spelling only
    EXPECT_TRUE(IsNode<CFormulaPowConst>(ParseFormulaText("X^2", "X")));
    EXPECT_TRUE(IsNode<CFormulaMulConst>(ParseFormulaText("X+X", "X")));
    EXPECT_TRUE(IsNode<CFormulaAdd>(ParseFormulaText("X + X", "X")));
    EXPECT_TRUE(IsNode<CFormulaSinX>(ParseFormulaText("SIN(X)", "X")));
    EXPECT_TRUE(IsNode<CFormulaSinX>(ParseFormulaText("sin((+X))", "X")));
    EXPECT_TRUE(IsNode<CFormulaConstant>(ParseFormulaText("SIN (X)", "X")));

    CFormulaNodePtr sin = ParseFormulaText("SIN(2*X)", "X");
    // ASSERT ends the test on a mismatch, so the static_cast below is reached just when the node
    // really is a CFormulaSin.
    ASSERT_TRUE(IsNode<CFormulaSin>(sin));
    EXPECT_TRUE(IsNode<CFormulaMulConst>(static_cast<const CFormulaSin&>(*sin).GetArg()));

    // Unlike SIN(0) or GAMMA(5), COTH of a constant is not folded: the node stays and holds the
    // constant as its argument.
    CFormulaNodePtr coth = ParseFormulaText("COTH(1)", "X");
    ASSERT_TRUE(IsNode<CFormulaCoth>(coth));
    EXPECT_TRUE(IsNode<CFormulaConstant>(static_cast<const CFormulaCoth&>(*coth).GetArg()));

    // 2*-3 is the product of 2 and -3, folded to one constant
    CFormulaNodePtr product = ParseFormulaText("2*-3", "X");
    ASSERT_TRUE(IsNode<CFormulaConstant>(product));
    EXPECT_EQ(product->Value(0), -6);
}

// A formula as typed, and the plain and TeX texts its parsed tree writes.
struct ParsedTextCase {
    const char* formula;
    const char* text;
    const char* tex;
};

// The texts come from the folded tree, not from the input: "EXP(X*2)" writes the constant first as
// "2*(x)", "SIN(X)*SIN(X)" turns into "sqr(sin(x))", and "LN" comes back as "log". Numbers carry
// six significant digits, so 1234567 is written as 1.23457E+06.
const ParsedTextCase kParsedTextCases[] = {
    {"X+1", "x+1", "x+1"},
    {"X-1", "x-1", "x-1"},
    {"1-X", "1-x", "1-x"},
    {"2*X", "2*(x)", "2\\left(x\\right)"},
    {"X/2", "(x)/2", "\\frac{x}{2}"},
    {"2/X", "2/(x)", "\\frac{2}{x}"},
    {"2^X", "2^(x)", "2^{x}"},
    {"X^2", "x^2", "x^2"},
    {"X*X", "x^2", "x^2"},
    {"-SIN(X)", "-sin(x)", "-\\sin(x)"},
    {"SIN(X)+COS(X)", "sin(x)+cos(x)", "\\sin(x)+\\cos(x)"},
    {"SIN(X)-COS(X)", "(sin(x))-(cos(x))", "\\sin(x)-\\cos(x)"},
    {"SIN(X)*COS(X)", "(sin(x))*(cos(x))", "\\left(\\sin(x)\\right)\\left(\\cos(x)\\right)"},
    {"SIN(X)/COS(X)", "(sin(x))/(cos(x))", "\\frac{\\sin(x)}{\\cos(x)}"},
    {"SIN(X)^COS(X)", "(sin(x))^(cos(x))", "{\\sin(x)}^{\\cos(x)}"},
    {"SIN(X)*SIN(X)", "sqr(sin(x))", "\\sqr\\left(\\sin(x)\\right)"},
    {"ABS(X+1)", "abs(x+1)", "\\left\\|x+1\\right\\|"},
    {"EXP(X*2)", "exp(2*(x))", "e^{2\\left(x\\right)}"},
    {"LN(X)", "log(x)", "\\ln\\left(x\\right)"},
    {"SQRT(X)", "sqrt(x)", "\\sqrt\\left(x\\right)"},
    {"GAMMA(X)", "Gamma(x)", "\\Gamma\\left(x\\right)"},
    {"1234567*X", "1.23457E+06*(x)", "1.23457E+06\\left(x\\right)"},
    {"X-0.00000025", "x-2.5E-07", "x-2.5E-07"},
    {"1.5", "1.5", "1.5"},
};

TEST(FormulaParser, TextAndTeX) {
    for (const ParsedTextCase& c : kParsedTextCases) {
        SCOPED_TRACE(c.formula);
        CFormulaNodePtr n = ParseFormulaText(c.formula, "X");
        EXPECT_EQ(n->GetText(), c.text);
        EXPECT_EQ(n->GetTeX(), c.tex);
    }
}

// A written formula reads back with the same value, exponents included.
TEST(FormulaParser, TextReadsBack) {
    const char* formulas[] = {"X-0.00000025", "1234567*X+1", "X/3", "0.000123*X^2", "2^X-7", "SIN(X)*COS(X)"};
    for (const char* f : formulas) {
        SCOPED_TRACE(f);
        CFormulaNodePtr n = ParseFormulaText(f, "X");
        CFormulaNodePtr back = ParseFormulaText(n->GetText(), "X");
        // The text keeps six digits, so the value may shift a little: 1234567 comes back as
        // 1234570, about 2.4e-6 off, which is inside the 1e-5 allowed. The added 1e-12 keeps the
        // bound above zero when the value itself is near zero.
        for (double x : {0.5, 2.0, 3.0}) EXPECT_NEAR(back->Value(x), n->Value(x), 1e-5 * std::fabs(n->Value(x)) + 1e-12);
    }
}

// ParseFormula rewrites the CString it is given. Blanks, a leading plus and the outer brackets
// disappear, the decimal point becomes a comma, and square and curly brackets become round ones.
TEST(FormulaParser, HandsBackTheNormalisedText) {
    CString text("  +(1.5 )");
    ParseFormula(text, "X");
    EXPECT_EQ(text, "1,5");
    CString formula("{A}*[B] ");
    ParseFormula(formula, "X");
    EXPECT_EQ(formula, "(A)*(B)");
}

// IsFormulaNumber judges the whole text, while GetFormulaNumber reads as far as a number goes:
// "3abc" is no number but yields 3, and "1e" yields 1 because the exponent has no digits. The
// empty text counts as a number and a single blank does not. A leading blank is accepted before
// digits, a trailing one is not, though " pi " may have both.
TEST(FormulaParser, Numbers) {
    EXPECT_TRUE(IsFormulaNumber(""));
    EXPECT_TRUE(IsFormulaNumber(" 12"));
    EXPECT_TRUE(IsFormulaNumber("-1,5e+3"));
    EXPECT_TRUE(IsFormulaNumber(" pi "));
    EXPECT_FALSE(IsFormulaNumber(" "));
    EXPECT_FALSE(IsFormulaNumber("12 "));
    EXPECT_FALSE(IsFormulaNumber("3abc"));
    // decimal numbers only
    EXPECT_FALSE(IsFormulaNumber("inf"));
    EXPECT_FALSE(IsFormulaNumber("nan"));
    EXPECT_FALSE(IsFormulaNumber("0x10"));
    EXPECT_EQ(GetFormulaNumber("3abc"), 3);
    EXPECT_EQ(GetFormulaNumber("abc"), 0);
    EXPECT_EQ(GetFormulaNumber("0x10"), 0);
    EXPECT_EQ(GetFormulaNumber("  -2,25"), -2.25);
    // A number too large for a double becomes infinity, not an error.
    EXPECT_EQ(GetFormulaNumber("1e999"), kInf);
    EXPECT_EQ(GetFormulaNumber("1e"), 1);
}

TEST(FormulaParser, ReadsAndWritesNumbersInTheCLocale) {
    // Switches to a locale with a decimal comma and returns the earlier one, or an empty string
    // when there is none to switch to.
    const std::string saved = vktest::UseCommaLocale();
    if (saved.empty()) GTEST_SKIP() << "no de_DE locale on this machine";
    // These three results must be computed while the comma locale is active. A reader that
    // followed the locale would stop at the point in "1.5", and a writer that followed it would
    // print 0,25.
    const double half = ValueOf("1.5/3");
    const CString text = ParseFormulaText("X*0.25", "X")->GetText();
    const double comma = ValueOf("1,5");
    // The locale belongs to the whole process, so it is restored before the checks and later tests
    // run as before.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(half, 0.5);
    EXPECT_EQ(comma, 1.5);
    EXPECT_EQ(text, "0.25*(x)");
}

TEST(FormulaParser, FunctionMatching) {
    // On success the matcher replaces the call by its argument; on refusal, as with COSH against
    // COS below, the text stays as it was.
    CString t("SIN(2,5)");
    EXPECT_TRUE(MatchFunctionOfConstant(t, "SIN"));
    EXPECT_EQ(t, "2,5");
    CString cosh("COSH(1)");
    EXPECT_FALSE(MatchFunctionOfConstant(cosh, "COS"));
    EXPECT_EQ(cosh, "COSH(1)");
    // Inner brackets, a plus and blanks around the variable are skipped and case is ignored, but a
    // blank after the closing bracket is refused.
    EXPECT_TRUE(MatchFunctionOfVariable("sin((+ x))", "SIN", "X"));
    EXPECT_FALSE(MatchFunctionOfVariable("SIN(X) ", "SIN", "X"));
    CString call("Sqrt((X)+(1))");
    EXPECT_TRUE(MatchFunctionCall(call, "SQRT"));
    EXPECT_EQ(call, "((X)+(1))");
    // Begins and ends like a call, but the first bracket closes before the end, so this is a sum
    // and not a single SQRT call.
    CString two("SQRT(X)+(1)");
    EXPECT_FALSE(MatchFunctionCall(two, "SQRT"));
    CString blank("SQRT (X)");
    EXPECT_FALSE(MatchFunctionCall(blank, "SQRT"));
}

TEST(FormulaParser, ReplaceAllReplacesEveryOccurrence) {
    CString text("[a][b][c][d][e][f][g][h][i][j][k][l]");
    EXPECT_EQ(ReplaceAll(text, "[", "(("), 12);
    EXPECT_EQ(text.Find('['), -1);
    CString grow("aaa");
    // Replaced text is not searched again; otherwise replacing "a" by "aa" would not end. An empty
    // search text replaces nothing and returns 0.
    EXPECT_EQ(ReplaceAll(grow, "a", "aa"), 3);
    EXPECT_EQ(grow, "aaaaaa");
    EXPECT_EQ(ReplaceAll(grow, "", "x"), 0);
    CString at("abcdef");
    EXPECT_TRUE(ReplaceAt(at, 2, 2, "XYZ"));
    EXPECT_EQ(at, "abXYZef");
    // A length beyond the end is cut to what is left: from position 5 of "abXYZef" it removes
    // "ef".
    EXPECT_TRUE(ReplaceAt(at, 5, 100, ""));
    EXPECT_EQ(at, "abXYZ");
}

// Deep nesting and long chains neither crash nor give a wrong value inside
// the depth limit; beyond it the text reads as NaN.
TEST(FormulaParser, DeepTexts) {
    std::string chain = "1";
    for (int i = 0; i < 200; ++i) chain += "+1";
    EXPECT_EQ(ValueOf(chain.c_str()), 201);
    std::string nested = "X";
    // Sines of sines starting from 1 stay between 0 and 1, so a result that is not finite can come
    // just from the parser giving up.
    for (int i = 0; i < 200; ++i) nested = "SIN(" + nested + ")";
    EXPECT_TRUE(std::isfinite(ValueOf(nested.c_str(), 1)));
    std::string deep = "X";
    // Each round adds one bracket and its sign, so the text nests past FormulaMaxDepth and must
    // read as NaN.
    for (int i = 0; i < FormulaMaxDepth + 10; ++i) deep = "-(" + deep + "*2)";
    EXPECT_TRUE(std::isnan(ValueOf(deep.c_str(), 1)));
}

// The depth limit counts nesting only: a flat chain of any operator level,
// far longer than the limit, reads as it is written.
TEST(FormulaParser, LongFlatChainsAreNoNesting) {
    struct Case { std::string text; double x; double want; };
    std::vector<Case> cases;
    // Writes first and then step terms - 1 times, so chain("1", "+1", 450) has 450 ones and adds
    // up to 450.
    const auto chain = [](const char* first, const char* step, int terms) {
        std::string t = first;
        for (int i = 1; i < terms; ++i) t += step;
        return t;
    };
    cases.push_back({chain("1", "+1", 450), 0, 450});
    cases.push_back({chain("X", "+X", 450), 2, 900});
    // 500 - 449 = 51; the blanks around the minus are part of the repeated step.
    cases.push_back({chain("X", " - 1", 450), 500, 51});
    cases.push_back({chain("X", "*1.01", 450), 1, std::pow(1.01, 449)});
    cases.push_back({chain("X", "/2*2", 450), 3, 3});
    cases.push_back({chain("X", "^1", 450), 7, 7});
    cases.push_back({chain("SIN(X)", "+SIN(X)", 450), 1, 450 * std::sin(1.0)});
    // The long chain sits inside one bracket: 2 * (1 + 449) - 1 = 899.
    cases.push_back({"2*(" + chain("X", "+1", 450) + ")-1", 1, 899});
    cases.push_back({chain("X", "+1", 5000), 0, 4999});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Looser than the default 1e-12, because hundreds of rounded operations add up their
        // errors.
        EXPECT_TRUE(SameNumber(ValueOf(c.text.c_str(), c.x), c.want, 1e-9)) << ValueOf(c.text.c_str(), c.x);
    }
    // Bound references in a long chain, and a chain too long to hold.
    CString bound;
    // Builds "[S0]+[S1]+...", going round seven names, so seven SetValue calls supply the 450
    // terms and the sum is 450.
    for (int i = 0; i < 450; ++i) bound += CString::Sprintf("%s[S%d]", i ? "+" : "", i % 7);
    CBoundFormula f(bound);
    for (int i = 0; i < 7; ++i) f.SetValue(CString::Sprintf("S%d", i), 1);
    EXPECT_EQ(f.Value(), 450);
    // Two terms more than FormulaMaxChain: the result is NaN, not the sum of a shortened chain.
    EXPECT_TRUE(std::isnan(ValueOf(chain("1", "+1", static_cast<int>(FormulaMaxChain) + 2).c_str())));
}

}  // namespace
