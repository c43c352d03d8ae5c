// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace Orv {

/// A mode keyword the empty search field suggests, such as "calendar + Tab".
/// A hint is used up, for good, once its mode has been entered from the
/// search. The features register theirs (`ModePlaceholderHint`). Plain
/// value; main thread. A gadget for the views (`searchPlaceholderHint`).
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
};

} // namespace Orv
