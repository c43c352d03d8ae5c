// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUuid>

namespace Orv {

/// A named piece of text the user pastes from the launcher or has typed for
/// them when they type its trigger. Plain value; equal when every field is.
struct Snippet {
    QUuid id;
    /// Shown and searched in the launcher.
    QString name;
    /// Typed anywhere, replaced by the body; empty: never expanded as typed.
    QString trigger;
    /// The text, with placeholders ("{date}", "{clipboard}" …) to expand.
    QString body;

    friend bool operator==(const Snippet&, const Snippet&) = default;
};

} // namespace Orv
