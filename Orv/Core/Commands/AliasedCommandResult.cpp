// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Commands/AliasedCommandResult.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Builds the search row for an alias from its own copies of the command's id, title and subtitle,
// so drawing and scoring it need no command lookup.
AliasedCommandResult::AliasedCommandResult(QString alias, CommandID commandID, QString commandTitle,
                                           std::optional<QString> commandSubtitle)
    : m_alias(std::move(alias))
    , m_commandID(std::move(commandID))
    , m_commandTitle(std::move(commandTitle))
    , m_commandSubtitle(std::move(commandSubtitle)) {}

QString AliasedCommandResult::id() const {
    return u"orv.alias."_s + m_alias;
}

QString AliasedCommandResult::title() const {
    return m_commandTitle;
}

std::optional<QString> AliasedCommandResult::subtitle() const {
    if (m_commandSubtitle)
        return m_alias + u" · "_s + *m_commandSubtitle;
    // This form leaves the alias itself out: the row shows only the command's title and id.
    return u"Alias for "_s + m_commandID.value;
}

ResultIcon AliasedCommandResult::icon() const {
    return ResultIcon::systemSymbol(u"arrow.right.circle.fill"_s);
}

CommandInvocation AliasedCommandResult::primaryInvocation() const {
    return {m_commandID, std::nullopt};
}

QString AliasedCommandResult::primaryActionTitle() const {
    return u"Open"_s;
}

// The aliases "cp" and "copy" of "orv.files.copyPath" give rows with different ids, but both
// record usage under "orv.alias.orv.files.copyPath".
QString AliasedCommandResult::usageKey() const {
    return u"orv.alias."_s + m_commandID.value;
}

double AliasedCommandResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
