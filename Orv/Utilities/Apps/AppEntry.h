// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Utilities/Apps/AppKind.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace Orv {

/// One application as the launcher lists it. An installed entry's id is
/// "installed:" followed by its bundle identifier (the desktop-file id
/// without ".desktop"); a running one's is "running:" followed by the bundle
/// identifier, or by "pid:" and the process id. Equal and hashed over all six
/// fields. Plain value; any thread.
struct AppEntry {
    /// "installed:…" or "running:…", as above.
    QString id;
    /// The display name (an installed entry's `Name`, localised).
    QString name;
    /// The desktop-file id without ".desktop" ("org.gnome.Nautilus").
    std::optional<QString> bundleIdentifier;
    /// The `.desktop` file's path; the icon is looked up from it.
    std::optional<QString> iconPath;
    /// When the application was last used (see `appEntryFromDesktopApplication`).
    std::optional<QDateTime> lastUsedDate;
    /// Running or installed, with its payload.
    AppKind kind = AppKind::running(0);

    friend bool operator==(const AppEntry&, const AppEntry&) = default;

    friend size_t qHash(const AppEntry& entry, size_t seed = 0) {
        return qHashMulti(seed, entry.id, entry.name, entry.bundleIdentifier.value_or(QString()),
                          entry.iconPath.value_or(QString()),
                          entry.lastUsedDate ? entry.lastUsedDate->toMSecsSinceEpoch() : -1,
                          entry.kind);
    }
};

} // namespace Orv
