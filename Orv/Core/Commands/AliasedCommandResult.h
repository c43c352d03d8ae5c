// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandID.h"
#include "Core/Search/SearchResult.h"

#include <QString>

#include <optional>

namespace Orv {

/// The row a typed alias adds to the root search: runs the aliased command.
///
/// Identified by its alias; its usage is recorded under the command, so the
/// boost follows the command whichever alias reached it. Plain value; main
/// thread.
class AliasedCommandResult final : public SearchResult {
public:
    /// The row for `commandID`, shown as `commandTitle` with `alias`.
    AliasedCommandResult(QString alias, CommandID commandID, QString commandTitle,
                         std::optional<QString> commandSubtitle);

    /// The alias shown on the row.
    const QString& alias() const { return m_alias; }
    /// The command the alias names.
    const CommandID& commandID() const { return m_commandID; }
    /// The command's title.
    const QString& commandTitle() const { return m_commandTitle; }
    /// The command's subtitle, if it has one.
    const std::optional<QString>& commandSubtitle() const { return m_commandSubtitle; }

    /// "orv.alias." followed by the alias.
    QString id() const override;
    /// The command's title.
    QString title() const override;
    /// "<alias> · <command subtitle>", or "Alias for <command id>" when the
    /// command has no subtitle.
    std::optional<QString> subtitle() const override;
    /// The "arrow.right.circle.fill" symbol.
    ResultIcon icon() const override;
    /// The command, with no argument.
    CommandInvocation primaryInvocation() const override;
    /// "Open".
    QString primaryActionTitle() const override;
    /// "orv.alias." followed by the command id.
    QString usageKey() const override;
    /// The title and subtitle scored against the typed text.
    double score(const SearchQuery& query) const override;

private:
    QString m_alias;
    CommandID m_commandID;
    QString m_commandTitle;
    std::optional<QString> m_commandSubtitle;
};

} // namespace Orv
