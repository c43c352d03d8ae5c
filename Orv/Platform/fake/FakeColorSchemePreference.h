// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ColorSchemePreference.h"

namespace Orv {

/// A desktop colour-scheme preference that tests set by hand; it starts with
/// none published. Main thread only.
class FakeColorSchemePreference final : public ColorSchemePreference {
public:
    /// Publishes `preference` (nullopt: none); the change handlers run when
    /// it differs from the current one.
    void setPreferredColorScheme(std::optional<ColorScheme> preference) { publish(preference); }
};

} // namespace Orv
