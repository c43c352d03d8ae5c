// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/ModeEntryResult.h"
#include "Core/Search/SearchProvider.h"

#include <QLatin1String>

#include <memory>

namespace Orv {

class FocusController;
class FocusGlassControls;
struct FocusSettings;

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

    /// The root row "Focus" entering `mode`, on a teal "scope" tile, drawn by
    /// the default row. Its subtitle says whom focus mode keeps in front
    /// ("Focusing " and the target's name, "an app" without one) while
    /// `focus` is on, and "Blur everything except one app" while off. It
    /// carries "orv.focus.currentApp", never run from it, and records its
    /// uses under "orv.focus.mode".
    static ModeEntry modeEntry(LauncherMode mode, const FocusSettings& focus);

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
    /// the root: the `modeEntry` row when the typed text matches the mode
    /// keyword "focus" or "monocle" (`matchesModeKeyword`); else nothing.
    /// Answers at once.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

private:
    SearchResultList inModeRows(const SearchQuery& query) const;

    FocusController& m_controller;
    std::unique_ptr<FocusGlassControls> m_glassControls;
    LauncherMode m_mode;
};

} // namespace Orv
