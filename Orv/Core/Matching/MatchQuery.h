// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Matching/MatchText.h"

#include <QList>
#include <QStringView>

namespace Orv {

/// A query prepared for matching: its variants (`expandQuery`), each a
/// `MatchText`, the query's own normal form first.
///
/// Build it once per search and score every candidate against it.
/// Immutable; any thread.
class MatchQuery {
public:
    /// A query with no variants; it matches nothing.
    MatchQuery() = default;

    /// The variants of `query`.
    explicit MatchQuery(QStringView query);

    /// The variants, the query's own normal form first; empty for a blank
    /// query.
    const QList<MatchText>& variants() const { return m_variants; }

    /// Whether there is no variant (the query is blank).
    bool isEmpty() const { return m_variants.isEmpty(); }

private:
    QList<MatchText> m_variants;
};

} // namespace Orv
