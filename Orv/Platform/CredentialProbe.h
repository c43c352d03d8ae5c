// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// Tells whether the user's secret store holds a stored login of another
/// program, without ever reading, unlocking or opening it. A locked item
/// counts as present. Main thread only.
class CredentialProbe {
public:
    virtual ~CredentialProbe() = default;

    /// Whether an item whose `service` attribute is `service` exists. Answers
    /// synchronously and within a short time: a store that is missing, slow,
    /// refuses or answers nonsense counts as no item. Never starts a store
    /// that is not running.
    virtual bool hasItem(const QString& service) = 0;
};

} // namespace Orv
