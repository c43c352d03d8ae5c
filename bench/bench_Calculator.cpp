// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluates a 100-character query as the calculator does on every keystroke:
// the whole path (trim, character test, "^" rewrite, evaluation, en_US
// display), the evaluator alone, and the display alone.

#include "Utilities/Calculator/ArithmeticScript.h"
#include "Utilities/Calculator/MathExpression.h"

#include <QLocale>
#include <QString>

#include <benchmark/benchmark.h>
#include <string>

namespace {

// 100 characters: literals of every kind, all operators, two levels of parentheses.
const QString query = QStringLiteral("(1234.5678 + 8765.4321) * 3.14159 / (2^10 - 17 % 5) + 0777 - "
                                     "08.5 * (42 / 6 + 3.75) - 99999 / 7 + 10");

void BM_EvaluateMathExpression(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (auto _ : state)
        benchmark::DoNotOptimize(Orv::evaluateMathExpression(query));
    state.SetLabel(Orv::evaluateMathExpression(query)->display.toStdString());
}
BENCHMARK(BM_EvaluateMathExpression)->Unit(benchmark::kMicrosecond);

void BM_EvaluateArithmeticScript(benchmark::State& state) {
    const std::string script = query.trimmed().replace(u'^', QStringLiteral("**")).toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(Orv::evaluateArithmeticScript(script));
}
BENCHMARK(BM_EvaluateArithmeticScript)->Unit(benchmark::kMicrosecond);

void BM_FormatMathResult(benchmark::State& state) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const double value = -13834.206800698787;
    for (auto _ : state)
        benchmark::DoNotOptimize(Orv::formatMathResult(value));
}
BENCHMARK(BM_FormatMathResult)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
