// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/LauncherMode.h"
#include "Core/Matching/MatchQuery.h"

#include <QString>

#include <optional>

namespace Orv {

/// What every provider is asked with: the text as typed and the current mode.
///
/// The query's matcher variants are prepared once, when it is built, so the
/// results of one search all score against the same `matchQuery()`. Plain
/// value; main thread (copies may go to background work).
class SearchQuery {
public:
    /// A blank query at the root.
    SearchQuery() = default;

    /// The query `raw` inside `mode`, or at the root when `mode` is none.
    explicit SearchQuery(QString raw, std::optional<LauncherMode> mode = std::nullopt);

    /// The text as typed.
    const QString& raw() const { return m_raw; }

    /// The current mode; none at the root.
    const std::optional<LauncherMode>& mode() const { return m_mode; }

    /// `raw` prepared for the matcher. Normalising trims and lower-cases, so
    /// it is the same whether or not `raw` was trimmed and lower-cased first.
    const MatchQuery& matchQuery() const { return m_matchQuery; }

private:
    QString m_raw;
    std::optional<LauncherMode> m_mode;
    MatchQuery m_matchQuery;
};

} // namespace Orv
