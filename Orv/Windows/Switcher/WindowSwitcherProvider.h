// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"
#include "Windows/Switcher/SwitcherRows.h"
#include "Windows/Switcher/WindowSnapshotCache.h"
#include "Windows/Switcher/WindowSwitcherInstall.h"

#include <memory>

namespace Orv {

/// Finds the on-screen windows of other applications by their title, their
/// owner's name or desktop id. Main thread only.
class WindowSwitcherProvider final : public SearchProvider {
public:
    /// Queries shorter than this (in characters, once trimmed) find nothing
    /// and never read the window list.
    static constexpr int minQueryLength = 2;

    explicit WindowSwitcherProvider(WindowSwitcherServices services);

    /// "orv.windowSwitcher".
    QString id() const override;
    /// 32.
    int priority() const override;
    /// The windows whose lower-cased title, owner name or desktop id contains
    /// the trimmed, lower-cased query, in window-list order (front to back).
    /// A window unchanged since the last search answers with the same row
    /// object.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

private:
    // Shared with the searches under way, which outlive a removed provider.
    std::shared_ptr<WindowSnapshotCache> m_cache;
    std::shared_ptr<SwitcherRows> m_rows = std::make_shared<SwitcherRows>();
};

} // namespace Orv
