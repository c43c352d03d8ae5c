// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/LauncherMode.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace Orv {

/// A mode keyword the empty search field suggests, such as "calendar + Tab".
/// A hint is used up, for good, once its mode has been entered from the
/// search. Plain value; main thread. A gadget for the views
/// (`searchPlaceholderHint`).
struct SearchPlaceholderHint {
    Q_GADGET
    /// See `id`.
    Q_PROPERTY(QString id MEMBER id)
    /// See `text`.
    Q_PROPERTY(QString text MEMBER text)

public:
    /// The hint's identity, stored in the settings once it is used.
    QString id;
    /// What the search field shows.
    QString text;

    friend bool operator==(const SearchPlaceholderHint&, const SearchPlaceholderHint&) = default;

    /// Every hint, in the order they are shown.
    static const QList<SearchPlaceholderHint>& all();

    /// The id of the hint that entering `mode` uses up: chosen by the mode's
    /// owner (for the agents' provider also by the mode's id); none for modes
    /// of other providers.
    static std::optional<QString> idForMode(const LauncherMode& mode);
};

} // namespace Orv
