// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUuid>

namespace Orv {

/// A named URL template fired from the launcher by its keyword, with the text
/// typed after the keyword put in for "{argument}". Plain value; equal when
/// every field is.
struct Quicklink {
    QUuid id;
    /// Shown and searched in the launcher.
    QString name;
    /// Typed in the launcher to fire the link; the settings pane stores it
    /// trimmed, lower case and without spaces, a hand-edited file as written.
    QString keyword;
    /// The URL to open, with "{argument}" and other placeholders.
    QString urlTemplate;
    /// The symbol shown for the link.
    QString icon;

    friend bool operator==(const Quicklink&, const Quicklink&) = default;
};

} // namespace Orv
