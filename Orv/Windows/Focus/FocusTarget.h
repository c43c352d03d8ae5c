// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Orv {

/// The application focus mode keeps in front, as `FocusSettings` stores it.
/// Plain value; any thread.
struct FocusTarget {
    /// Its desktop-file id; none when no desktop entry matched.
    std::optional<QString> bundleIdentifier;
    /// Its process id.
    std::optional<qint32> processIdentifier;
    /// Its display name (plain text from the application's desktop entry).
    std::optional<QString> name;

    friend bool operator==(const FocusTarget&, const FocusTarget&) = default;
};

} // namespace Orv
