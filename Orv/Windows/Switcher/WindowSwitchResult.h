// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"
#include "Windows/Switcher/OpenWindow.h"

namespace Orv {

/// One on-screen window of another application; Return brings it to the
/// front. Immutable; main thread.
class WindowSwitchResult final : public SearchResult {
public:
    explicit WindowSwitchResult(OpenWindow window);

    const OpenWindow& window() const { return m_window; }

    /// The default row's "Switch" badge.
    QVariant rowData() const override;
    /// "orv.windowSwitcher." and the window id in decimal.
    QString id() const override;
    /// The window's title.
    QString title() const override;
    /// The owner's name.
    std::optional<QString> subtitle() const override;
    /// The owner's desktop entry, else the symbol "macwindow".
    ResultIcon icon() const override;
    /// "orv.windowSwitcher.activate" with the `OpenWindow`.
    CommandInvocation primaryInvocation() const override;
    /// "orv.windowSwitcher.", the desktop id (else the owner's name), ":" and
    /// the title: two windows of one application with one title share it.
    /// The title thereby reaches "usage.json".
    QString usageKey() const override;
    /// The title, with the owner's name as the one keyword: a window kept
    /// only for its desktop id scores 0 and is dropped.
    double score(const SearchQuery& query) const override;

private:
    OpenWindow m_window;
    // Made once: the search model asks for it many times a search (ranking,
    // the list's keys, the selection).
    QString m_id;
};

} // namespace Orv
