// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"

#include <QLatin1String>

#include <memory>

namespace Orv {

class FocusController;
class FocusGlassControls;

/// "orv.focus" (priority 35): owns the Focus mode. At the root it offers the
/// "Focus" row while the typed text begins the word "focus" or "monocle";
/// inside its mode it answers the glass controls, dim and centre-window rows,
/// built from the focus settings of that moment (nothing is cached).
/// One instance for the whole run; main thread only.
class FocusProvider final : public SearchProvider {
public:
    /// The provider's (and its mode's) id.
    static constexpr QLatin1String providerID{"orv.focus"};

    /// A provider reading `controller`'s settings; its glass row writes
    /// through `glassControls`, which it keeps.
    FocusProvider(FocusController& controller, std::unique_ptr<FocusGlassControls> glassControls);
    ~FocusProvider() override;

    /// The Focus mode: "Focus", the "scope" symbol, the placeholder "Choose
    /// app or tune focus...", owned by this provider, no key bindings, one
    /// line.
    static LauncherMode makeMode();

    /// The mode the root row enters and the focus hot key opens.
    const LauncherMode& mode() const { return m_mode; }
    /// What the glass controls row writes through.
    FocusGlassControls* glassControls() const { return m_glassControls.get(); }

    /// "orv.focus".
    QString id() const override;
    /// 35.
    int priority() const override;
    /// Inside the Focus mode: the glass controls, dim and centre-window rows,
    /// all for a blank query, else those scoring above 0, in that order. At
    /// the root: the `FocusModeEntryResult` when the trimmed, lower-cased
    /// text is not empty and begins "focus" or "monocle"; else nothing.
    /// Answers at once.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

private:
    SearchResultList inModeRows(const SearchQuery& query) const;

    FocusController& m_controller;
    std::unique_ptr<FocusGlassControls> m_glassControls;
    LauncherMode m_mode;
};

} // namespace Orv
