// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Orv {

/// One contact as a contact store reports it: the eight fields the launcher
/// reads and nothing else. Plain value; any thread.
struct ContactRecord {
    QString identifier;
    QString givenName;
    QString middleName;
    QString familyName;
    QString nickname;
    QString organizationName;
    /// The first e-mail address and phone number as stored; none without one.
    std::optional<QString> email;
    std::optional<QString> phoneNumber;

    friend bool operator==(const ContactRecord&, const ContactRecord&) = default;
};

} // namespace Orv
