// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/LauncherKeyBinding.h"
#include "Core/Launcher/ResultIcon.h"

#include <QList>
#include <QObject>
#include <QString>

namespace Orv {

/// A search scoped to one provider, entered from the root search, with its
/// own placeholder and keys. Identified by `id`. Plain value; main thread.
/// A gadget for the views (`launcherMode`); its key bindings stay in C++.
struct LauncherMode {
    Q_GADGET
    /// See `id`.
    Q_PROPERTY(QString id MEMBER id)
    /// See `displayName`.
    Q_PROPERTY(QString displayName MEMBER displayName)
    /// See `icon`.
    Q_PROPERTY(Orv::ResultIcon icon MEMBER icon)
    /// See `placeholder`.
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    /// See `ownerProviderID`.
    Q_PROPERTY(QString ownerProviderID MEMBER ownerProviderID)
    /// See `multilineInput`.
    Q_PROPERTY(bool multilineInput MEMBER multilineInput)

public:
    /// The mode's identity; unsent text is kept per mode under it.
    QString id;
    /// The name in the search bar's mode pill, matched by the Tab search.
    QString displayName;
    /// The icon of the mode pill.
    ResultIcon icon;
    /// The search field's placeholder inside the mode.
    QString placeholder;
    /// The id of the one provider asked inside the mode.
    QString ownerProviderID;
    /// Keys active inside the mode, in the order the search bar installs them.
    QList<LauncherKeyBinding> keyBindings;
    /// Whether the search field becomes a multi-line prompt editor; its text
    /// is then not kept as a draft when the mode is left.
    bool multilineInput = false;

    friend bool operator==(const LauncherMode&, const LauncherMode&) = default;
};

} // namespace Orv
