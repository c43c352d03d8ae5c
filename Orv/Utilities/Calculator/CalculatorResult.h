// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

#include <QString>
#include <QVariant>

namespace Orv {

/// The calculator's row: an expression and its value. Return copies the
/// display text (through "orv.calculator.copyResult") and shows "Result
/// copied"; all calculations share one usage key, so using any of them
/// ranks every later one higher. Drawn by the "calculator" row renderer.
///
/// Immutable once built; main thread only.
class CalculatorResult final : public SearchResult {
public:
    /// The result for `expression` (the query as typed, trimmed) whose value
    /// is `value`, shown as `display`.
    CalculatorResult(QString expression, double value, QString display);

    /// The trimmed query that was evaluated.
    const QString& expression() const { return m_expression; }
    /// The expression's finite value.
    double value() const { return m_value; }
    /// The value as shown, copied and put in the id.
    const QString& display() const { return m_display; }

    /// What the row draws: a `CalculatorRowData` of the expression and the
    /// display text.
    QVariant rowData() const override;

    /// "calculator:", the expression, "=" and the display text, as in
    /// "calculator:1+2=3".
    QString id() const override;
    /// The expression, " = " and the display text.
    QString title() const override;
    /// None.
    std::optional<QString> subtitle() const override;
    /// The calculator application's icon.
    ResultIcon icon() const override;
    /// "orv.calculator.copyResult" with the display text.
    CommandInvocation primaryInvocation() const override;
    /// "Copy Result".
    QString primaryActionTitle() const override;
    /// "calculator".
    std::optional<QString> rendererKey() const override;
    /// "orv.calculator", the same for every calculation.
    QString usageKey() const override;
    /// "Result copied".
    std::optional<QString> confirmationToast() const override;
    /// The fuzzy matcher's score of the query against the title, which
    /// begins with the query: the title-prefix score.
    double score(const SearchQuery& query) const override;

private:
    QString m_expression;
    double m_value;
    QString m_display;
};

} // namespace Orv
