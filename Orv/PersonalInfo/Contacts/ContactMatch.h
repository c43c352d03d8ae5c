// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Orv {

/// One contact found by name, as the contacts service hands it out. Plain
/// value; any thread.
struct ContactMatch {
    QString identifier;
    /// Never empty.
    QString displayName;
    /// None when the organisation is empty.
    std::optional<QString> organizationName;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;

    friend bool operator==(const ContactMatch&, const ContactMatch&) = default;
};

} // namespace Orv
