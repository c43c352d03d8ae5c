// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Quicklinks/QuicklinkResult.h"

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Search/DefaultRowData.h"
#include "Core/Storage/Json.h"
#include "TextExpansion/Quicklinks/QuicklinkInvocation.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Presents one quicklink as a launcher row whose form hangs on whether an argument is set, not on
// whether it holds text: only the title also checks for emptiness. The invocation carries copies
// of the link and argument, so the command opens what this row held without another lookup.
QuicklinkResult::QuicklinkResult(Quicklink link, std::optional<QString> argument)
    : m_link(std::move(link))
    , m_argument(std::move(argument)) {}

QVariant QuicklinkResult::rowData() const {
    return DefaultRowData::withBadge(u"Quicklink"_s);
}

QString QuicklinkResult::id() const {
    // With the argument "cats" the id ends in "?cats"; an empty argument still adds the "?", which
    // keeps it apart from the plain link.
    return m_argument ? usageKey() + u'?' + *m_argument : usageKey();
}

QString QuicklinkResult::title() const {
    if (m_argument && !m_argument->isEmpty())
        return m_link.name + u" — "_s + *m_argument;
    return m_link.name;
}

std::optional<QString> QuicklinkResult::subtitle() const {
    if (m_argument)
        return u"Open with `"_s + m_link.keyword + u'`';
    // Matches this exact spelling only, so a template with "{Argument}" gets the keyword hint
    // below.
    if (m_link.urlTemplate.contains(u"{argument}"_s))
        return u"Type a query after `"_s + m_link.keyword + u" `"_s;
    return u"Keyword: "_s + m_link.keyword;
}

ResultIcon QuicklinkResult::icon() const {
    return ResultIcon::tile(m_link.icon, TileTint::Blue);
}

CommandInvocation QuicklinkResult::primaryInvocation() const {
    return {"orv.quicklinks.open", AnyCommandArgument(QuicklinkInvocation{m_link, m_argument})};
}

QString QuicklinkResult::usageKey() const {
    return u"orv.quicklinks."_s + Json::uuidText(m_link.id);
}

double QuicklinkResult::score(const SearchQuery& query) const {
    if (m_argument)
        return MatchTier::TitleExact;
    return titleAndSubtitleScore(query);
}

} // namespace Orv
