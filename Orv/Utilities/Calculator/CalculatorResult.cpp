// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Calculator/CalculatorResult.h"

#include "Utilities/Calculator/CalculatorRowData.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Holds one finished calculation and derives from its stored strings what the launcher shows,
// copies and ranks. The number itself is kept beside them but enters none of these texts, so the
// display text alone decides what the user sees and pastes.
CalculatorResult::CalculatorResult(QString expression, double value, QString display)
    : m_expression(std::move(expression))
    , m_value(value)
    , m_display(std::move(display)) {}

QVariant CalculatorResult::rowData() const {
    return QVariant::fromValue(CalculatorRowData{.expression = m_expression, .display = m_display});
}

QString CalculatorResult::id() const {
    return u"calculator:"_s + m_expression + u'=' + m_display;
}

QString CalculatorResult::title() const {
    return m_expression + u" = "_s + m_display;
}

std::optional<QString> CalculatorResult::subtitle() const {
    return std::nullopt;
}

ResultIcon CalculatorResult::icon() const {
    // The view kit's alias table maps this id to the desktop's calculator.
    return ResultIcon::bundleIdentifier(u"com.apple.calculator"_s);
}

CommandInvocation CalculatorResult::primaryInvocation() const {
    // Passes the formatted text, not the double, so 1000*1000 is copied as "1,000,000" under a US
    // English locale.
    return {"orv.calculator.copyResult", AnyCommandArgument(m_display)};
}

QString CalculatorResult::primaryActionTitle() const {
    return u"Copy Result"_s;
}

std::optional<QString> CalculatorResult::rendererKey() const {
    return u"calculator"_s;
}

QString CalculatorResult::usageKey() const {
    // Leaves out the expression, unlike `id`, so that use counts for the calculator as a whole.
    return u"orv.calculator"_s;
}

std::optional<QString> CalculatorResult::confirmationToast() const {
    return u"Result copied"_s;
}

double CalculatorResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query); // no subtitle, so no keyword either
}

} // namespace Orv
