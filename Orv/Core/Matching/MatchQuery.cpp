// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Matching/MatchQuery.h"

#include "Core/Matching/FuzzyMatcher.h"

namespace Orv {

MatchQuery::MatchQuery(QStringView query) {
    // expandQuery returns variants already in normal form, so fromNormalized prepares them without
    // normalising again; a blank query leaves m_variants empty.
    const QStringList variants = expandQuery(query);
    m_variants.reserve(variants.size());
    for (const QString& variant : variants)
        m_variants.append(MatchText::fromNormalized(variant));
}

} // namespace Orv
