// Formula engine speed: parsing a typical statistics formula, and
// evaluating a parsed formula with new values of its statistics.
#include <benchmark/benchmark.h>

#include "formula/FormulaBound.h"
#include "formula/FormulaParser.h"

namespace {

// Five references and two divisions, as the statistics pages use them.
const char* const kFormula = "([Hits]+[Walks]+[Hit By Pitch])/([At Bats]+[Walks]) + [Total Bases]/[At Bats]";
// The same after the references were replaced by their values.
const char* const kSubstituted =
    "(41.000000+12.000000+2.000000)/(120.000000+12.000000) + 63.000000/120.000000";

void BM_ParseSubstitutedText(benchmark::State& state) {
    for (auto _ : state) {
        CString text(kSubstituted);
        CFormulaNodePtr tree = ParseFormula(text, "X");
        benchmark::DoNotOptimize(tree->Value(0));
    }
}
BENCHMARK(BM_ParseSubstitutedText);

void BM_ParseBoundFormula(benchmark::State& state) {
    for (auto _ : state) {
        CBoundFormula formula(kFormula);
        benchmark::DoNotOptimize(formula.GetTree());
    }
}
BENCHMARK(BM_ParseBoundFormula);

void BM_EvaluateBound(benchmark::State& state) {
    CBoundFormula formula(kFormula);
    double v = 1;
    for (auto _ : state) {
        for (int i = 0; i < formula.GetReferenceCount(); ++i) formula.SetValue(i, v + i);
        benchmark::DoNotOptimize(formula.Value(0));
        v += 1;
    }
}
BENCHMARK(BM_EvaluateBound);

// A site of 20,000 players and ten computed statistics: each formula is
// parsed once and evaluated for every player.
void BM_SiteOfTwentyThousandPlayers(benchmark::State& state) {
    for (auto _ : state) {
        double total = 0;
        for (int s = 0; s < 10; ++s) {
            CBoundFormula formula(kFormula);
            for (int p = 0; p < 20000; ++p) {
                for (int i = 0; i < formula.GetReferenceCount(); ++i) formula.SetValue(i, p % 97 + i + 1);
                total += formula.Value(0);
            }
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_SiteOfTwentyThousandPlayers)->Unit(benchmark::kMillisecond);

}  // namespace
