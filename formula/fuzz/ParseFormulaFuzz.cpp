// libFuzzer target: any text given to the parser yields a tree whose value,
// texts, derivative and copies can be taken without a crash, a leak or a
// hang. Build and run with tools/fuzz.sh formula.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formula/FormulaBound.h"
#include "formula/FormulaParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    CString text(input);
    CFormulaNodePtr tree = ParseFormula(text, "X");
    if (!tree) __builtin_trap();
    volatile double sink = tree->Value(0) + tree->Value(1.5) + tree->Value(-2);
    sink = sink + static_cast<double>(tree->GetText().GetLength() + tree->GetTeX().GetLength());
    sink = sink + tree->IsConstant() + tree->IsZero();
    CFormulaNodePtr derived = tree->Derive();
    sink = sink + derived->Value(0.5);
    CFormulaNodePtr folded = derived->Clone(TRUE);
    CFormulaNodePtr copy = tree->Clone(FALSE);
    sink = sink + folded->Value(0.5) + copy->Value(0.5);
    sink = sink + tree->FindRoot(0.5, 1e-9) + tree->IntegrateSimpson(0, 1, 8);

    // The same text as a formula over statistics, and the text it writes
    // read once more.
    CBoundFormula bound{CString(input)};
    for (int i = 0; i < bound.GetReferenceCount(); ++i) bound.SetValue(i, -1.5 * i);
    sink = sink + bound.Value(0);
    CFormulaNodePtr again = ParseFormulaText(tree->GetText(), "X");
    sink = sink + again->Value(0);
    (void)sink;
    return 0;
}
