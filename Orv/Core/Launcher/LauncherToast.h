// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

namespace Orv {

/// The short confirmation shown over the launcher panel after a command ran.
/// Every toast gets a new id, so two toasts with the same text are still two.
/// Plain value; main thread. A gadget for the views (`launcherToast`).
struct LauncherToast {
    Q_GADGET
    /// See `id`.
    Q_PROPERTY(QUuid id MEMBER id)
    /// See `text`.
    Q_PROPERTY(QString text MEMBER text)
    /// See `systemImage`.
    Q_PROPERTY(QString systemImage MEMBER systemImage)

public:
    /// New for every toast.
    QUuid id;
    /// The message.
    QString text;
    /// The symbol shown beside it, such as "checkmark.circle.fill".
    QString systemImage;

    friend bool operator==(const LauncherToast&, const LauncherToast&) = default;
};

} // namespace Orv
