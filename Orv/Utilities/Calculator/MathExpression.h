// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The calculator's arithmetic: which texts count as an expression, their
// value, and how a value is shown. Pure functions over the default QLocale;
// any thread, though the launcher calls them on the main thread only.

namespace Orv {

/// An expression's value and the text shown and copied for it.
struct MathEvaluation {
    /// The value: always finite.
    double value = 0;
    /// `value` as `formatMathResult` shows it.
    QString display;

    friend bool operator==(const MathEvaluation&, const MathEvaluation&) = default;
};

/// The value of `text` as an arithmetic expression, or nullopt when it is
/// none. After trimming white space and line breaks at both ends, the text
/// must hold a digit, one of "+-*/^%()", and nothing but digits, those
/// operators, "." and spaces; each "^" is then read as "**" and the text is
/// evaluated with JavaScript's grammar and double arithmetic
/// (`evaluateArithmeticScript`). A text that does not parse, would throw, or
/// whose value is no number or not finite yields nullopt.
std::optional<MathEvaluation> evaluateMathExpression(QStringView text);

/// The display text of the finite `value` in the default locale's decimal
/// style, with its grouping, decimal separator and digits. An integer below
/// 1e15 in magnitude is shown whole; anything else with at most ten fraction
/// digits, rounded half to even from the shortest decimal form of the double
/// and without trailing zeros. A value that shows as zero, negative zero
/// included, shows as "0" with no sign.
QString formatMathResult(double value);

} // namespace Orv
