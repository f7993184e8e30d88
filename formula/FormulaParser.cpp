// The formula parser. The text is read top-down by splitting at operators:
// at the rightmost additive operator outside brackets, else at the rightmost
// multiplicative one, else at the rightmost power sign, and each piece is
// parsed again. Constant parts are folded as the tree is built.
#include "formula/FormulaParser.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <locale.h>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "formula/FormulaGamma.h"
#include "formula/FormulaInternal.h"

namespace {

using E = EFormulaFunction;

// ------------------------------------------------------------ characters

inline bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNameChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// TRUE when the bracket opened at the first character closes at the last.
bool ClosesAtEnd(std::string_view s) {
    // Callers test for a leading "(" first, as a text such as "x" has depth 0 at once and would
    // give TRUE. In "(a)+(b)" the depth returns to 0 at index 2, before the end, so the outer
    // characters are not a pair.
    int depth = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        else if (s[i] == ')') --depth;
        if (depth == 0) return i + 1 == s.size();
    }
    return false;
}

// --------------------------------------------------------------- numbers

struct NamedConstant {
    const char* name;
    double value;
};

// Names are compared over their whole length, so M_PI and M_PI_2 cannot be confused and the order
// of the entries is free.
constexpr NamedConstant kNamedConstants[] = {
    {"M_E", std::numbers::e},
    {"M_LOG2E", std::numbers::log2e},
    {"M_LOG10E", std::numbers::log10e},
    {"M_LN2", std::numbers::ln2},
    {"M_LN10", std::numbers::ln10},
    {"M_PI_2", std::numbers::pi / 2},
    {"M_PI_4", std::numbers::pi / 4},
    {"M_PI", std::numbers::pi},
    {"M_1_PI", std::numbers::inv_pi},
    {"M_2_PI", 2 * std::numbers::inv_pi},
    {"M_1_SQRTPI", std::numbers::inv_sqrtpi},
    {"M_2_SQRTPI", 2 * std::numbers::inv_sqrtpi},
    {"M_SQRT2", std::numbers::sqrt2},
    {"M_SQRT_2", 1 / std::numbers::sqrt2},
    {"PI", std::numbers::pi},
};

// The test of the first letter turns most texts away before the table is searched. A constant
// whose name starts with a letter other than M or P would also have to be let through here.
// Returns a pointer into the static table, or nullptr.
const NamedConstant* FindNamedConstant(std::string_view text) {
    text = TrimSpace(text);
    if (text.empty() || (text[0] != 'M' && text[0] != 'm' && text[0] != 'P' && text[0] != 'p')) return nullptr;
    for (const NamedConstant& c : kNamedConstants)
        if (EqualNoCase(text, c.name)) return &c;
    return nullptr;
}

// Created on the first call and kept for the life of the process. With it strtod_l expects "." as
// the decimal point whatever locale the process has set.
locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

struct NumberScan {
    size_t consumed = 0;  // 0 when no number starts the text
    double value = 0;
};

// The decimal conversion: optional leading white space, optional sign,
// digits with an optional decimal point ("." or ",") and fraction, optional
// exponent. Read in the "C" locale.
NumberScan ScanNumber(std::string_view s) {
    size_t i = 0;
    // Reading past the end yields a zero character, which is no digit, sign, point or blank, so
    // the loops below stop there without bounds checks of their own.
    auto at = [&](size_t k) { return k < s.size() ? s[k] : '\0'; };
    while (IsSpace(at(i))) ++i;
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') {
        negative = at(i) == '-';
        ++i;
    }
    // Collects the number in the form strtod_l reads: no sign, and "." for either decimal mark, so
    // "-1,5" is gathered as "1.5" and negated at the end.
    std::string buf;
    size_t digits = 0;
    while (IsDigit(at(i))) {
        buf += s[i++];
        ++digits;
    }
    if (at(i) == '.' || at(i) == ',') {
        buf += '.';
        ++i;
        while (IsDigit(at(i))) {
            buf += s[i++];
            ++digits;
        }
    }
    // A lone sign or decimal mark is no number. consumed stays 0 even if blanks or a sign were
    // passed.
    if (digits == 0) return {};
    if (at(i) == 'e' || at(i) == 'E') {
        // The exponent is taken only when a digit follows the "e" and its sign. "2e-5" is consumed
        // whole, while for "2e" just the "2" is consumed, so IsNumber refuses it.
        size_t j = i + 1;
        std::string exponent = "e";
        if (at(j) == '+' || at(j) == '-') exponent += s[j++];
        if (IsDigit(at(j))) {
            while (IsDigit(at(j))) exponent += s[j++];
            buf += exponent;
            i = j;
        }
    }
    double v = strtod_l(buf.c_str(), nullptr, CLocale());
    return {i, negative ? -v : v};
}

// The empty text counts as a number, and NumberOf reads it as 0. Blanks may precede the digits but
// not follow them: "1 " is no number here, and the parser then reaches its value through Sub,
// which strips the blank.
bool IsNumber(std::string_view s) {
    if (s.empty() || FindNamedConstant(s)) return true;
    return ScanNumber(s).consumed == s.size();
}

// Reads as much as ScanNumber accepts and ignores the rest: "3abc" gives 3 and "abc" gives 0.
// Callers that must tell a number from other text ask IsNumber first.
double NumberOf(std::string_view s) {
    if (const NamedConstant* c = FindNamedConstant(s)) return c->value;
    return ScanNumber(s).value;
}

// ------------------------------------------------------------- functions

enum class FoldRule {
    Plain,    // constant f(c)
    ZeroAt0,  // zero node when c = 0, else constant f(c)
    ZeroAt1,  // zero node when c = 1, else constant f(c)
    // The constant pass of Function skips such an entry, so COTH(1) becomes a call node over a
    // constant leaf.
    None,     // not folded
};

// One row ties the name in formula texts to the function and to the way a call with a constant
// argument is folded.
struct FunctionName {
    const char* name;
    EFormulaFunction function;
    FoldRule fold;
};

// Rows are found by name, so their order need not follow the enum. StartsWithCall wants "(" or a
// blank after the name, which keeps SIN from matching "SINH(x)".
constexpr FunctionName kFunctionNames[] = {
    {"EXP", E::Exp, FoldRule::Plain},
    {"SIN", E::Sin, FoldRule::ZeroAt0},
    {"COS", E::Cos, FoldRule::Plain},
    {"TAN", E::Tan, FoldRule::ZeroAt0},
    {"COT", E::Cot, FoldRule::Plain},
    {"SINH", E::Sinh, FoldRule::ZeroAt0},
    {"COSH", E::Cosh, FoldRule::Plain},
    {"TANH", E::Tanh, FoldRule::ZeroAt0},
    {"COTH", E::Coth, FoldRule::None},
    {"ABS", E::Abs, FoldRule::ZeroAt0},
    {"CEIL", E::Ceil, FoldRule::ZeroAt0},
    {"FLOOR", E::Floor, FoldRule::ZeroAt0},
    {"LG", E::Lg, FoldRule::ZeroAt1},
    {"LN", E::Ln, FoldRule::ZeroAt1},
    {"SQRT", E::Sqrt, FoldRule::ZeroAt0},
    {"ASIN", E::Asin, FoldRule::ZeroAt0},
    {"ACOS", E::Acos, FoldRule::Plain},
    {"ATAN", E::Atan, FoldRule::ZeroAt0},
    {"GAMMA", E::Gamma, FoldRule::Plain},
};

// Every function but Sign, which has no name in formula texts.
static_assert(std::size(kFunctionNames) == FormulaFunctionCount - 1, "a name for every function but Sign");

// The text starts with name (any case) followed by "(" or a blank.
bool StartsWithCall(std::string_view text, std::string_view name) {
    return text.size() > name.size() && StartsWithNoCase(text, name) &&
           (text[name.size()] == '(' || text[name.size()] == ' ');
}

// Each function has its own node class, chosen by a template argument. These wrappers give the
// classes plain function pointers, so that a function known only at run time can pick one from
// kMakers.
template <E F>
CFormulaNodePtr MakeLeafOfX() { return std::make_unique<CFormulaFunctionOfX<F>>(); }
template <E F>
CFormulaNodePtr MakeCall(CFormulaNodePtr f) { return std::make_unique<CFormulaFunction<F>>(std::move(f)); }

// leaf makes the node for the function applied directly to the variable. call wraps an already
// parsed argument and takes ownership of it.
struct FunctionMakers {
    CFormulaNodePtr (*leaf)();
    CFormulaNodePtr (*call)(CFormulaNodePtr);
};

#define VK_MAKERS(F) FunctionMakers{&MakeLeafOfX<E::F>, &MakeCall<E::F>}
// MakersOf indexes this table with the enum value, so the entries must stand in the order of
// EFormulaFunction. The assertion below checks only their number: two swapped entries would still
// compile and build the wrong function.
constexpr FunctionMakers kMakers[] = {
    VK_MAKERS(Exp), VK_MAKERS(Sin), VK_MAKERS(Cos), VK_MAKERS(Tan), VK_MAKERS(Cot),
    VK_MAKERS(Sinh), VK_MAKERS(Cosh), VK_MAKERS(Tanh), VK_MAKERS(Coth), VK_MAKERS(Abs),
    VK_MAKERS(Sign), VK_MAKERS(Ceil), VK_MAKERS(Floor), VK_MAKERS(Lg), VK_MAKERS(Ln),
    VK_MAKERS(Sqrt), VK_MAKERS(Asin), VK_MAKERS(Acos), VK_MAKERS(Atan), VK_MAKERS(Gamma),
};
#undef VK_MAKERS
static_assert(std::size(kMakers) == FormulaFunctionCount, "one entry per EFormulaFunction, in its order");

const FunctionMakers& MakersOf(E f) { return kMakers[static_cast<int>(f)]; }

// ----------------------------------------------------------------- nodes

using formula_detail::Const;
using formula_detail::Make;
using formula_detail::Zero;

// A node that is constantly zero becomes the zero node, a constant one a
// constant leaf.
CFormulaNodePtr Fold(CFormulaNodePtr n) {
    // The zero test comes first so that a zero result ends as the zero node and not as a constant
    // leaf. For a constant node the argument handed to Value does not matter, hence the 0.
    if (n->IsZero()) return Zero();
    if (n->IsConstant()) return Const(n->Value(0));
    return n;
}

// ---------------------------------------------------------------- parser

// Whether the "+" or "-" at i (not the first character) belongs to its
// operand instead of being an operator: the sign of a number's exponent
// ("1e-5"), or a sign directly after an operator ("2*-3").
bool IsSignOfOperand(std::string_view t, size_t i) {
    // Walks back from the "e" over the digits and decimal marks of the mantissa. For "1e-5" the
    // sign is at 2, the walk goes from index 1 to 0 and counts one digit, so the minus belongs to
    // the number.
    if (i >= 2 && (t[i - 1] == 'e' || t[i - 1] == 'E') && i + 1 < t.size() && IsDigit(t[i + 1])) {
        size_t j = i - 1;
        size_t digits = 0, points = 0;
        while (j > 0 && (IsDigit(t[j - 1]) || t[j - 1] == '.' || t[j - 1] == ',')) {
            if (IsDigit(t[j - 1])) ++digits;
            else ++points;
            --j;
        }
        // A name character before the digits means that they end a name: in "x1e-5" the minus
        // stays an operator.
        if (digits > 0 && points <= 1 && (j == 0 || !IsNameChar(t[j - 1]))) return true;
    }
    // Blanks between the operator and the sign are skipped. In "2--3" the second minus follows an
    // operator and is passed over, so the split falls on the first one and gives 2 - (-3) = 5.
    size_t j = i;
    while (j > 0 && t[j - 1] == ' ') --j;
    return j > 0 && std::strchr("+-*/^", t[j - 1]) != nullptr;
}

// Recursive descent over text: Parse cleans a text, Build splits it, and the operator methods
// parse the pieces through Sub. The variable name and the references stay the same for the whole
// tree; the depth travels as an argument.
class Parser {
public:
    Parser(const char* var, const formula_detail::ReferenceContext* refs) : m_var(var ? var : ""), m_refs(refs) {}

    // Rewrites the caller's text in place, and Build works on views into it, so the text must not
    // change until Build returns. Normalise runs first because Strip knows round brackets only.
    // Nesting beyond FormulaMaxDepth ends in a constant NaN instead of deeper recursion.
    CFormulaNodePtr Parse(CString& text, int depth) {
        std::string& t = text.str();
        Normalise(t);
        Strip(t);
        if (depth > FormulaMaxDepth) return Const(std::numeric_limits<double>::quiet_NaN());
        return Build(t, depth);
    }

private:
    // Works on a copy, since Parse rewrites its text while the piece is a view into the text of
    // the level above. This is where the depth grows, which is what bounds the recursion.
    CFormulaNodePtr Sub(std::string_view text, int depth) {
        CString t{std::string(text)};
        return Parse(t, depth + 1);
    }

    // After this one decimal mark and one kind of bracket remain, so the scans need to count only
    // "(" and ")". The length is unchanged, and a second run over a piece changes nothing.
    static void Normalise(std::string& t) {
        for (char& c : t) {
            switch (c) {
            case '.': c = ','; break;
            case '[': case '{': c = '('; break;
            case ']': case '}': c = ')'; break;
            default: break;
            }
        }
    }

    static void Strip(std::string& t) {
        // Removing one layer can uncover another, so the passes repeat until one changes nothing:
        // "+( (x) )" becomes " (x) ", then "x". A leading minus is left for Build, which treats it
        // as a sign.
        for (;;) {
            size_t end = t.size();
            while (end > 0 && IsSpace(t[end - 1])) --end;
            size_t begin = 0;
            while (begin < end && (t[begin] == '+' || t[begin] == ' ')) ++begin;
            bool changed = begin != 0 || end != t.size();
            if (changed) t = t.substr(begin, end - begin);
            // The closing test keeps "(a)+(b)" whole; cutting its outer characters would leave
            // "a)+(b".
            if (!t.empty() && t[0] == '(' && ClosesAtEnd(t)) {
                t = t.substr(1, t.size() - 2);
                changed = true;
            }
            if (!changed) return;
        }
    }

    // The rightmost character of ops at bracket depth 0, from index first on;
    // npos when none.
    static size_t FindSplit(std::string_view t, const char* ops, size_t first, bool additive) {
        int depth = 0;
        // Scanning from the right makes ")" open a level and "(" close it. With first = 1 an
        // operator at the start of the text is no split, so the left part of "*", "/" and "^" has
        // at least one character; the additive level starts at 0 to find a leading minus.
        for (size_t i = t.size(); i-- > first;) {
            const char c = t[i];
            if (c == ')') ++depth;
            else if (c == '(') --depth;
            else if (depth == 0 && std::strchr(ops, c)) {
                // IsSignOfOperand needs a character before the sign. A minus at index 0 skips the
                // test and is returned as a split, which Additive takes as the sign case.
                if (additive && i > 0 && IsSignOfOperand(t, i)) continue;
                if (additive && c == '+' && i == 0) continue;
                return i;
            }
        }
        return std::string_view::npos;
    }

    // The sign case: minus the parsed text r.
    CFormulaNodePtr Negate(std::string_view r, int depth) {
        // The sign covers everything up to the next additive operator, so "-2^2" is minus the
        // parsed "2^2", which is -4.
        if (IsNumber(r)) return Const(-NumberOf(r));
        CFormulaNodePtr s = Sub(r, depth);
        if (s->IsZero()) return Zero();
        if (!s->IsConstant()) return Make<CFormulaNeg>(std::move(s));
        return Const(-s->Value(0));
    }

    // The text with trailing white space removed, as Strip leaves the left
    // part of a chain.
    static std::string_view TrimEnd(std::string_view t) {
        while (!t.empty() && IsSpace(t.back())) t.remove_suffix(1);
        return t;
    }

    // The operator levels, loosest first: the split is at the rightmost
    // operator of the loosest level present.
    struct Level {
        const char* ops;
        size_t first;
        bool additive;
    };

    // Levels are tried from loosest to tightest, and the first one with a split decides, so
    // tighter operators end up deeper in the tree. Function and Leaf see only texts without a
    // split at any level.
    CFormulaNodePtr Build(std::string_view t, int depth) {
        static constexpr Level kLevels[] = {{"+-", 0, true}, {"*/", 1, false}, {"^", 1, false}};
        for (int level = 0; level < 3; ++level) {
            const Level& lv = kLevels[level];
            const size_t last = FindSplit(t, lv.ops, lv.first, lv.additive);
            if (last == std::string_view::npos) continue;
            // A chain "a+b-c+..." reads as ((a+b)-c)+...: its left part is
            // the text before the rightmost operator, read the same way. The
            // chain is built from the left here, so that its length does not
            // count as nesting: every step sees the same texts as that split.
            std::vector<size_t> splits{last};
            for (;;) {
                const size_t next = FindSplit(TrimEnd(t.substr(0, splits.back())), lv.ops, lv.first, lv.additive);
                if (next == std::string_view::npos) break;
                // Chains do not add to the depth, so they have a limit of their own, with the same
                // NaN result.
                if (splits.size() >= FormulaMaxChain) return Const(std::numeric_limits<double>::quiet_NaN());
                splits.push_back(next);
            }
            CFormulaNodePtr left;  // the part before the operator, once built
            // splits runs from right to left, so counting down starts at the leftmost operator.
            // For "a-b+c" it holds 3 and 1: the first step sees "a-b" split at 1, the second sees
            // the whole text split at 3 and receives the node of "a-b" as its left operand.
            for (size_t k = splits.size(); k-- > 0;) {
                const std::string_view whole = k == 0 ? t : TrimEnd(t.substr(0, splits[k - 1]));
                const size_t at = splits[k];
                switch (level) {
                case 0: left = Additive(whole, at, depth, std::move(left)); break;
                case 1: left = Multiplicative(whole, at, depth, std::move(left)); break;
                default: left = Power(whole, at, depth, std::move(left)); break;
                }
            }
            return left;
        }
        if (CFormulaNodePtr f = Function(t, depth)) return f;
        return Leaf(t, depth);
    }

    // The node of the left operand l: the one already built for it, else l
    // parsed.
    CFormulaNodePtr LeftOf(std::string_view l, int depth, CFormulaNodePtr& built) {
        // Moves the node out, so it can be used once per step. In the first step of a chain
        // nothing is built yet and the left text is parsed.
        if (built) return std::move(built);
        return Sub(l, depth);
    }

    // The shortcuts compare texts, not trees. A node passed in built is simply released when a
    // shortcut does not need it.
    CFormulaNodePtr Additive(std::string_view t, size_t i, int depth, CFormulaNodePtr built) {
        const std::string_view l = t.substr(0, i), r = t.substr(i + 1);
        if (t[i] == '-' && i == 0) return Negate(r, depth);
        const bool lNum = IsNumber(l), rNum = IsNumber(r);
        if (t[i] == '+') {
            if (lNum && rNum) return Const(NumberOf(l) + NumberOf(r));
            // Addition commutes, so a number on the left is served by the same node type as one on
            // the right.
            if (lNum) return Fold(Make<CFormulaAddConst>(Sub(r, depth), NumberOf(l)));
            if (rNum) return Fold(Make<CFormulaAddConst>(LeftOf(l, depth, built), NumberOf(r)));
            // Equal texts are parsed once and doubled. "x+x" qualifies, but "x + x" does not, as
            // the pieces "x " and " x" differ; it becomes an ordinary sum with the same value.
            if (l == r) return Make<CFormulaMulConst>(LeftOf(l, depth, built), 2.0);
            return Fold(Make<CFormulaAdd>(LeftOf(l, depth, built), Sub(r, depth)));
        }
        if (lNum && rNum) return Const(NumberOf(l) - NumberOf(r));
        if (lNum) return Fold(Make<CFormulaConstSub>(NumberOf(l), Sub(r, depth)));
        if (rNum) return Fold(Make<CFormulaSubConst>(LeftOf(l, depth, built), NumberOf(r)));
        if (l == r) return Zero();
        return Fold(Make<CFormulaSub>(LeftOf(l, depth, built), Sub(r, depth)));
    }

    CFormulaNodePtr Multiplicative(std::string_view t, size_t i, int depth, CFormulaNodePtr built) {
        const std::string_view l = t.substr(0, i), r = t.substr(i + 1);
        const bool lNum = IsNumber(l), rNum = IsNumber(r);
        if (t[i] == '*') {
            if (lNum && rNum) {
                const double p = NumberOf(l) * NumberOf(r);
                return p != 0 ? Const(p) : Zero();
            }
            if (lNum) {
                const double c = NumberOf(l);
                // A factor of 0 decides the product, and the other operand is not parsed at all.
                if (c == 0) return Zero();
                return Fold(Make<CFormulaMulConst>(Sub(r, depth), c));
            }
            if (rNum) {
                const double c = NumberOf(r);
                if (c == 0) return Zero();
                return Fold(Make<CFormulaMulConst>(LeftOf(l, depth, built), c));
            }
            // This comparison respects case while Leaf does not. With the variable "x", "X*X"
            // takes the next line instead and squares a parsed operand.
            if (l == r && l == m_var) return Make<CFormulaXSquared>();
            if (l == r) return Make<CFormulaSqr>(LeftOf(l, depth, built));
            return Fold(Make<CFormulaMul>(LeftOf(l, depth, built), Sub(r, depth)));
        }
        // Over statistics (references bound) a divisor of 0 gives 0.
        const bool overStatistics = m_refs != nullptr;
        if (lNum && rNum) {
            if (overStatistics) return Const(CFormulaDivOrZero::Quotient(NumberOf(l), NumberOf(r)));
            return Const(NumberOf(l) / NumberOf(r));
        }
        if (rNum) {
            const double c = NumberOf(r);
            // A divisor that reads as 0 gives the zero node with or without references, so no
            // CFormulaDivConst is made here with a divisor of 0.
            if (c == 0) return Zero();
            return Fold(Make<CFormulaDivConst>(LeftOf(l, depth, built), c));
        }
        if (lNum) {
            const double c = NumberOf(l);
            if (c == 0) return Zero();
            if (overStatistics) return Fold(Make<CFormulaDivOrZero>(Const(c), Sub(r, depth)));
            return Fold(Make<CFormulaConstDiv>(c, Sub(r, depth)));
        }
        // Must stand before the test for equal texts: over statistics a quotient of equal operands
        // is 0 when they are 0, so it cannot be folded to 1.
        if (overStatistics) return Fold(Make<CFormulaDivOrZero>(LeftOf(l, depth, built), Sub(r, depth)));
        // Without references equal texts cancel for every argument, even where both sides would be
        // 0.
        if (l == r) return Const(1);
        return Fold(Make<CFormulaDiv>(LeftOf(l, depth, built), Sub(r, depth)));
    }

    // Powers group from the left like the other levels: "2^3^2" first folds "2^3" to 8 and then
    // raises that to 2, giving 64. Only a power of two plain numbers is folded; the other forms
    // stay nodes.
    CFormulaNodePtr Power(std::string_view t, size_t i, int depth, CFormulaNodePtr built) {
        const std::string_view l = t.substr(0, i), r = t.substr(i + 1);
        const bool lNum = IsNumber(l), rNum = IsNumber(r);
        if (lNum && rNum) return Const(std::pow(NumberOf(l), NumberOf(r)));
        if (rNum) return Make<CFormulaPowConst>(LeftOf(l, depth, built), NumberOf(r));
        if (lNum) return Make<CFormulaConstPow>(NumberOf(l), Sub(r, depth));
        return Make<CFormulaPow>(LeftOf(l, depth, built), Sub(r, depth));
    }

    CFormulaNodePtr Function(std::string_view t, int depth) {
        // Tries three readings from the most special to the most general: a number as argument,
        // the bare variable, any bracketed expression. nullptr tells Build to go on to Leaf.
        if (t.empty() || !((t[0] >= 'a' && t[0] <= 'z') || (t[0] >= 'A' && t[0] <= 'Z'))) return nullptr;
        for (const FunctionName& fn : kFunctionNames) {
            if (fn.fold == FoldRule::None || !StartsWithCall(t, fn.name)) continue;
            // A fresh copy for each attempt, because a successful match overwrites it with the
            // bare argument, which the next lines then read as a number.
            CString text{std::string(t)};
            if (!MatchFunctionOfConstant(text, fn.name)) continue;
            const double c = GetFormulaNumber(text);
            if (fn.fold == FoldRule::ZeroAt0 && c == 0) return Zero();
            // LN(1) becomes the zero node this way, as SIN(0) does by the rule above, whereas
            // COS(0) is a constant leaf of 1.
            if (fn.fold == FoldRule::ZeroAt1 && c == 1) return Zero();
            return Const(FormulaApply(fn.function, c));
        }
        // The argument needs no node of its own when it is the variable itself, so this pass comes
        // before the general one.
        for (const FunctionName& fn : kFunctionNames) {
            if (!StartsWithCall(t, fn.name)) continue;
            if (MatchFunctionOfVariable(CString(t), fn.name, m_var.c_str())) return MakersOf(fn.function).leaf();
        }
        for (const FunctionName& fn : kFunctionNames) {
            if (!StartsWithCall(t, fn.name)) continue;
            CString text{std::string(t)};
            // The match leaves the argument in its brackets, and Sub strips them. The call is not
            // folded: SIN(1+2) is a call node over the constant 3.
            if (MatchFunctionCall(text, fn.name)) return MakersOf(fn.function).call(Sub(text.str(), depth));
        }
        return nullptr;
    }

    CFormulaNodePtr Leaf(std::string_view t, int depth) {
        if (EqualNoCase(t, m_var)) return Make<CFormulaX>();
        if (m_refs) {
            if (CFormulaNodePtr ref = Reference(t)) return ref;
        }
        // Build already splits off a leading minus at bracket depth 0, so this branch serves texts
        // with unbalanced brackets, such as "-x)".
        if (!t.empty() && t[0] == '-') {
            CFormulaNodePtr s = Sub(t.substr(1), depth);
            if (s->IsZero()) return Zero();
            if (!s->IsConstant()) return Make<CFormulaNeg>(std::move(s));
            return Const(-s->Value(0));
        }
        // Text that nothing else recognised ends here without an error: it counts as the number it
        // starts with, else as 0.
        return Const(NumberOf(t));
    }

    CFormulaNodePtr Reference(std::string_view t) {
        // The shortest token is the two marker characters around one digit.
        if (t.size() < 3 || t.front() != '\x01' || t.back() != '\x02') return nullptr;
        size_t index = 0;
        for (size_t k = 1; k + 1 < t.size(); ++k) {
            // The limit is tested before the next digit is added, so the index stays below about
            // ten million and fits an int however many digits the token has.
            if (!IsDigit(t[k]) || index > 1000000) return nullptr;
            index = index * 10 + static_cast<size_t>(t[k] - '0');
        }
        // An index without a name is no reference. Leaf then reads the token as a number, which
        // gives 0.
        if (index >= m_refs->names->size()) return nullptr;
        return Make<CFormulaReference>(m_refs->values, static_cast<int>(index), (*m_refs->names)[index]);
    }

    std::string m_var;
    // Not owned, so it must outlive the parser. When set, it both enables reference tokens and
    // switches division to the rule for statistics.
    const formula_detail::ReferenceContext* m_refs;
};

}  // namespace

// ------------------------------------------------------------ interface

CFormulaNodePtr formula_detail::Parse(CString& text, const char* var, const ReferenceContext* refs) {
    return Parser(var, refs).Parse(text, 0);
}

// The markers are neither blanks, operators nor brackets, so a token passes through Normalise,
// Strip and the splitting in one piece until Reference reads it. The index must not be negative,
// as its minus would be taken for an operator.
CString formula_detail::ReferenceToken(int index) {
    return CString::Sprintf("\x01%d\x02", index);
}

CFormulaNodePtr ParseFormula(CString& text, const char* var) {
    return formula_detail::Parse(text, var, nullptr);
}

// For callers whose text must stay as it is, since ParseFormula rewrites the one it is given.
CFormulaNodePtr ParseFormulaText(const char* text, const char* var) {
    CString copy(text);
    return ParseFormula(copy, var);
}

// A null pointer is treated as the empty text, which counts as a number.
BOOL IsFormulaNumber(const char* text) {
    return IsNumber(text ? text : "");
}

double GetFormulaNumber(const char* text) {
    return NumberOf(text ? text : "");
}

// On success text is replaced by the bare argument; on FALSE it is untouched.
BOOL MatchFunctionOfConstant(CString& text, const char* name) {
    const std::string_view t = text.str(), n = name;
    if (!StartsWithCall(t, n)) return FALSE;
    // The text after the "(" or blank, without the closing bracket.
    const size_t from = n.size() + 1;
    // For "SIN(30)" from is 4 and the length 7 - 4 - 1 = 2, which leaves "30". An empty argument
    // passes as a number and reads as 0.
    const std::string_view arg = t.size() >= from + 1 ? t.substr(from, t.size() - from - 1) : std::string_view();
    if (!IsNumber(arg)) return FALSE;
    // arg points into text itself, so the new string is built before the old one is overwritten.
    text = CString(arg);
    return TRUE;
}

// Only answers and leaves text alone. Brackets come off first, then leading plus signs and blanks,
// so "SIN((x))" and "SIN(+x)" match. "SIN( (x))" does not, and Function picks it up as a general
// call.
BOOL MatchFunctionOfVariable(const CString& text, const char* name, const char* var) {
    std::string_view t = text.str();
    const std::string_view n = name;
    if (!StartsWithCall(t, n)) return FALSE;
    t.remove_prefix(n.size());
    while (!t.empty() && t[0] == '(' && ClosesAtEnd(t)) t = t.substr(1, t.size() - 2);
    while (!t.empty() && (t[0] == '+' || t[0] == ' ')) t.remove_prefix(1);
    return EqualNoCase(t, var ? var : "");
}

BOOL MatchFunctionCall(CString& text, const char* name) {
    const std::string_view t = text.str(), n = name;
    if (!StartsWithCall(t, n)) return FALSE;
    int depth = 0;
    for (size_t i = n.size(); i < t.size(); ++i) {
        if (t[i] == '(') ++depth;
        else if (t[i] == ')') --depth;
        // The first return to depth 0 is the bracket that closes the call. If text follows, as in
        // "SIN(x)(y)", this is not a single call. A blank after the name has depth 0 at once and
        // is refused in the same way when more text follows.
        if (depth == 0) {
            if (i + 1 != t.size()) return FALSE;
            text = CString(t.substr(n.size()));
            return TRUE;
        }
    }
    return FALSE;
}

// Returns the number of replacements; a null newText deletes the matches. Neither argument may
// point into text, because the string changes while they are still in use.
int ReplaceAll(CString& text, const char* oldText, const char* newText) {
    const std::string_view from = oldText ? oldText : "", to = newText ? newText : "";
    if (from.empty()) return 0;
    std::string& s = text.str();
    int count = 0;
    // The search resumes behind the inserted text, so a replacement that contains the old text is
    // not replaced again: "a" to "aa" turns "aba" into "aabaa" with a count of 2.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) {
        s.replace(p, from.size(), to);
        ++count;
    }
    return count;
}

BOOL ReplaceAt(CString& text, int pos, int len, const char* newText) {
    std::string& s = text.str();
    // Position and length are clamped to the text: on "abcdef", position 4 with length 9 replaces
    // the last two characters. A position past the end appends, and a length of 0 or less inserts.
    const size_t p = pos < 0 ? 0 : std::min(static_cast<size_t>(pos), s.size());
    const size_t n = len < 0 ? 0 : std::min(static_cast<size_t>(len), s.size() - p);
    s = s.substr(0, p) + (newText ? newText : "") + s.substr(p + n);
    return TRUE;
}
