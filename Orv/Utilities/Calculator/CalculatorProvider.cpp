// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Calculator/CalculatorProvider.h"

#include "Utilities/Calculator/CalculatorResult.h"
#include "Utilities/Calculator/MathExpression.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Turns the typed query into at most one calculator row by handing the trimmed text to the
// expression evaluator and wrapping its answer.
QString CalculatorProvider::id() const {
    return u"orv.calculator"_s;
}

int CalculatorProvider::priority() const {
    return 100;
}

QCoro::Task<SearchResultList> CalculatorProvider::search(SearchQuery query) {
    const QString expression = query.raw().trimmed();
    const std::optional<MathEvaluation> evaluation = evaluateMathExpression(expression);
    // Plain numbers such as "42" end here too, having no operator, as does "1/0", whose value is
    // not finite.
    if (!evaluation)
        co_return SearchResultList{};
    co_return SearchResultList{
        std::make_shared<CalculatorResult>(expression, evaluation->value, evaluation->display)};
}

} // namespace Orv
