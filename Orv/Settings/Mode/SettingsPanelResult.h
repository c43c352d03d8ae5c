// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

#include <QPointer>

namespace Orv {

class SettingsContext;

/// The one row of the Settings mode, drawn by the "orvSettingsPanel"
/// renderer as the whole settings panel. Return (or a click beside the
/// panel's controls) runs nothing and keeps the launcher open.
/// Immutable; main thread only.
class SettingsPanelResult final : public SearchResult {
public:
    /// The row handing `context` to the panel; it must outlive the row's
    /// views (the provider keeps it for the whole run).
    explicit SettingsPanelResult(SettingsContext* context);

    /// A `SettingsPanelRowData` of the `SettingsContext` the panel and its
    /// panes draw from.
    QVariant rowData() const override;

    /// "orv.settings.panel".
    QString id() const override;
    /// "Settings".
    QString title() const override;
    /// None.
    std::optional<QString> subtitle() const override;
    /// None (`empty`).
    ResultIcon icon() const override;
    /// `CommandInvocation::noop()`: the panel's controls act.
    CommandInvocation primaryInvocation() const override;
    /// "No Action".
    QString primaryActionTitle() const override;
    /// "orvSettingsPanel".
    std::optional<QString> rendererKey() const override;
    /// True: the panel stays after Return.
    bool keepsPanelOpen() const override;
    /// The fuzzy score against the title (the mode keeps every row anyway).
    double score(const SearchQuery& query) const override;

private:
    QPointer<SettingsContext> m_context;
};

} // namespace Orv
