/*
 * Parses in two steps: bracketed names are first replaced by tokens, then the resulting text is
 * parsed with a context that ties the tokens to m_names and m_pValues. The tree shares that value
 * vector, so SetValue changes what the next Value() gives without parsing again. The two free
 * functions at the end serve the other way, writing numbers into the formula text itself.
 */
#include "formula/FormulaBound.h"

#include <string>

#include "formula/FormulaInternal.h"
#include "formula/FormulaParser.h"

void CBoundFormula::Parse(const CString& formula, const char* var) {
    m_names.clear();
    m_pValues = std::make_shared<std::vector<double>>();
    m_pTree.reset();

    // Each "[name]" becomes the token of its reference; a name that occurs
    // twice is one reference. A "[" without a later "]" stays as it is.
    const std::string& s = formula.str();
    std::string text;
    text.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t open = s.find('[', pos);
        const size_t close = open == std::string::npos ? std::string::npos : s.find(']', open + 1);
        if (close == std::string::npos) {
            text.append(s, pos, std::string::npos);
            break;
        }
        // The innermost "[" before that "]" starts the name.
        const size_t start = s.rfind('[', close);
        // In "[a[B]+1" start is 2 and close is 4, so the name is "B" and "[a" is copied as plain
        // text.
        const CString name(s.substr(start + 1, close - start - 1));
        text.append(s, pos, start - pos);
        if (name.IsEmpty()) {
            // Empty brackets are copied through and make no reference.
            text += "[]";
        } else {
            int index = FindReference(name);
            if (index < 0) {
                index = GetReferenceCount();
                m_names.push_back(name);
            }
            text += formula_detail::ReferenceToken(index).str();
        }
        pos = close + 1;
    }

    // Until given a value, a reference reads as its bracketed name would.
    m_pValues->resize(m_names.size());
    for (size_t i = 0; i < m_names.size(); ++i)
        (*m_pValues)[i] = ParseFormulaText("(" + m_names[i] + ")", var)->Value(0);

    formula_detail::ReferenceContext refs{&m_names, m_pValues};
    CString work(std::move(text));
    m_pTree = formula_detail::Parse(work, var, &refs);
}

int CBoundFormula::FindReference(const char* name) const {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) return static_cast<int>(i);
    return -1;
}

BOOL CBoundFormula::SetValue(int index, double value) {
    if (index < 0 || index >= GetReferenceCount()) return FALSE;
    (*m_pValues)[static_cast<size_t>(index)] = value;
    return TRUE;
}

BOOL CBoundFormula::SetValue(const char* name, double value) {
    // An unknown name gives -1, which the range check of the other overload turns into FALSE.
    return SetValue(FindReference(name), value);
}

CString FormulaValueText(double value) {
    // Six decimals are written, so 0.0000004 becomes "0.000000", whereas SetValue keeps the full
    // double.
    if (value < 0) return CString::Sprintf("(%f)", value);
    return CString::Sprintf("%f", value);
}

int ReplaceFormulaReference(CString& formula, const char* name, double value) {
    const CString reference = CString("[") + name + "]";
    return ReplaceAll(formula, reference, FormulaValueText(value));
}
