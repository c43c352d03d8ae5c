// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/ColorScheme.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Orv {

/// The colour scheme the desktop asks applications to use, where it publishes
/// one (the freedesktop appearance setting). The launcher's "System" theme
/// follows it, and falls back to the palette's lightness without it.
///
/// Implementations watch the desktop and report what it publishes through
/// `publish`. Main thread only.
class ColorSchemePreference {
public:
    virtual ~ColorSchemePreference() = default;

    /// The published preference; nullopt while the desktop publishes none or
    /// has not answered yet.
    std::optional<ColorScheme> preferredColorScheme() const { return m_preference; }

    /// Calls `handler` on the main thread after every change of
    /// `preferredColorScheme`, replacing the handler `observer` set before; an
    /// empty `handler` removes it. Each observer keeps its own handler, so
    /// the palettes of several views follow one preference.
    void setChangeHandler(const void* observer, std::function<void()> handler) {
        std::erase_if(m_changeHandlers,
                      [observer](const auto& entry) { return entry.first == observer; });
        if (handler)
            m_changeHandlers.emplace_back(observer, std::move(handler));
    }

    /// Orv itself has just written `scheme` to the desktop's setting. A
    /// desktop that publishes its changes announces it in its own time; one
    /// that publishes nothing (no portal) never would, so by default the
    /// written scheme is published at once.
    virtual void noteWrittenScheme(std::optional<ColorScheme> scheme) { publish(scheme); }

protected:
    /// Records what the desktop now publishes; calls the change handlers when
    /// it differs from before.
    void publish(std::optional<ColorScheme> preference) {
        if (preference == m_preference)
            return;
        m_preference = preference;
        // A handler may add or remove handlers: run the ones set before.
        const auto handlers = m_changeHandlers;
        for (const auto& [observer, handler] : handlers)
            handler();
    }

private:
    std::optional<ColorScheme> m_preference;
    std::vector<std::pair<const void*, std::function<void()>>> m_changeHandlers;
};

} // namespace Orv
