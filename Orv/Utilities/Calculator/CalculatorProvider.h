// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"

namespace Orv {

/// Answers a query that is an arithmetic expression with one
/// `CalculatorResult` holding its value, and any other query with nothing.
/// Owns no mode, so the search model asks it at the root only. Holds no
/// state; main thread only.
class CalculatorProvider final : public SearchProvider {
public:
    /// "orv.calculator".
    QString id() const override;
    /// 100.
    int priority() const override;
    /// One result when the query's text, trimmed, evaluates
    /// (`evaluateMathExpression`); else none. Evaluates at once, before it
    /// returns; the mode is not looked at.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;
};

} // namespace Orv
