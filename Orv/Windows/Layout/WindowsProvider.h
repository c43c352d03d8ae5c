// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"
#include "Windows/Layout/WindowActionResult.h"

#include <QList>

namespace Orv {

/// Finds the window layout commands by their title or keywords: the
/// fifteen rows of `windowCommandTable`, fixed for the program's life.
/// Main thread only.
class WindowsProvider final : public SearchProvider {
public:
    WindowsProvider();

    /// "orv.windows".
    QString id() const override;
    /// 33.
    int priority() const override;
    /// The rows whose title or keywords match the trimmed, lower-cased query
    /// strongly, in table order; none for a blank query. Answers at once.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

    const QList<WindowActionResult>& actions() const { return m_actions; }

private:
    QList<WindowActionResult> m_actions;
};

} // namespace Orv
