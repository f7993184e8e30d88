// The formula parser: turns a statistics formula, a text in one variable,
// into a tree of formula nodes, folding constant parts while it builds.
//
// The parser never fails: every text yields a tree. A text that it cannot
// read as an operator, a function or the variable becomes a constant leaf
// holding whatever number its beginning spells (0 when none). Numbers are
// read in the "C" locale whatever the user's locale; "." and "," both serve
// as the decimal point.
#pragma once

#include <cstddef>

#include "formula/FormulaNode.h"

// Parses text with the variable name var (callers pass "X"). On return text
// holds the formula as normalised and stripped by the parser. The caller
// owns the tree.
CFormulaNodePtr ParseFormula(CString& text, const char* var);
// ParseFormula on a copy of text.
CFormulaNodePtr ParseFormulaText(const char* text, const char* var);

// TRUE when text, trimmed, is a named constant (PI, M_E, ...), or when the
// number conversion reads the whole untrimmed text. An empty text counts as
// a number.
BOOL IsFormulaNumber(const char* text);
// The named constant that the trimmed text spells, else the number that
// the beginning of the text spells (leading white space skipped), else 0.
double GetFormulaNumber(const char* text);

// The matching steps of the parser's function calls.
BOOL MatchFunctionOfConstant(CString& text, const char* name);
BOOL MatchFunctionOfVariable(const CString& text, const char* name, const char* var);
BOOL MatchFunctionCall(CString& text, const char* name);

// Replaces every occurrence of oldText from left to right, the search going
// on after each inserted text; returns the number of replacements.
int ReplaceAll(CString& text, const char* oldText, const char* newText);
BOOL ReplaceAt(CString& text, int pos, int len, const char* newText);

// Nesting beyond this depth (operands within operands: brackets, function
// calls, signs) reads as NaN rather than exhausting the stack. A chain of
// operators of one level ("1+2+...+450") is no nesting, however long.
constexpr int FormulaMaxDepth = 400;
// A chain of more operators than this reads as NaN: its tree would be as
// deep as the chain is long.
constexpr size_t FormulaMaxChain = 10000;
