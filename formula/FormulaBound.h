// Formulas over statistics. A statistic is referenced by its name in
// square brackets ("[Hits]/[At Bats]"). CBoundFormula parses a formula once
// and evaluates it for any values of its references, each read as one
// number operand: a negative value is a negative operand ("5-[A]" with A
// at -3 gives 8).
//
// A division whose divisor is 0 gives 0 (a literal one, a reference at 0 or
// a divisor that works out to 0), as the text path gives 0 for X/0: no
// infinity or NaN comes out of a statistic.
//
// The texts of the references are read as the statistic's name between a
// "[" and the next "]". A reference that is never given a value reads as
// its bracketed name alone would (0 for a name that is no number).
#pragma once

#include <memory>
#include <vector>

#include "formula/FormulaNode.h"

class CBoundFormula {
public:
    CBoundFormula() = default;
    explicit CBoundFormula(const CString& formula, const char* var = "X") { Parse(formula, var); }
    CBoundFormula(CBoundFormula&&) = default;
    CBoundFormula& operator=(CBoundFormula&&) = default;
    CBoundFormula(const CBoundFormula&) = delete;
    CBoundFormula& operator=(const CBoundFormula&) = delete;

    // Parses formula; the values of its references are reset.
    void Parse(const CString& formula, const char* var = "X");

    // The distinct references, in order of first appearance.
    int GetReferenceCount() const { return static_cast<int>(m_names.size()); }
    const CString& GetReferenceName(int index) const { return m_names[static_cast<size_t>(index)]; }
    // The index of a reference by its exact name, -1 when the formula has none.
    int FindReference(const char* name) const;

    // FALSE when the index or the name is not a reference of the formula.
    BOOL SetValue(int index, double value);
    BOOL SetValue(const char* name, double value);

    // The formula's value with the variable at x (callers pass 0).
    double Value(double x = 0) const { return m_pTree ? m_pTree->Value(x) : 0.0; }
    // The parsed tree; its reference leaves read this object's values.
    const CFormulaNode* GetTree() const { return m_pTree.get(); }

private:
    std::vector<CString> m_names;
    std::shared_ptr<std::vector<double>> m_pValues;
    CFormulaNodePtr m_pTree;
};

// The text of a statistic's value in a formula: "%f" in the "C" locale,
// in brackets when negative so that it stays one operand ("(-3.000000)").
CString FormulaValueText(double value);
// Replaces every "[name]" in formula by FormulaValueText(value); returns
// the number of replacements.
int ReplaceFormulaReference(CString& formula, const char* name, double value);
