// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUuid>

namespace Orv {

/// The short confirmation shown over the launcher panel after a command ran.
/// Every toast gets a new id, so two toasts with the same text are still two.
/// Plain value; main thread.
struct LauncherToast {
    /// New for every toast.
    QUuid id;
    /// The message.
    QString text;
    /// The symbol shown beside it, such as "checkmark.circle.fill".
    QString systemImage;

    friend bool operator==(const LauncherToast&, const LauncherToast&) = default;
};

} // namespace Orv
