// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/FileManager.h"

#include <QDBusConnection>

namespace Orv {

/// The desktop's file manager through the freedesktop interface that
/// Nautilus, Dolphin, Nemo, Caja and Thunar serve on the session bus:
/// `org.freedesktop.FileManager1.ShowItems`. The bus may start the file
/// manager for the call. Main thread only.
class FreedesktopFileManager final : public FileManager {
public:
    /// Talks to the file manager on `sessionBus`.
    explicit FreedesktopFileManager(QDBusConnection sessionBus);

    /// Calls `ShowItems` with the paths as file URIs and a startup id that
    /// carries `timestamp`; true when the call was answered without an
    /// error within a few seconds.
    QCoro::Task<bool> showItems(QStringList paths, quint32 timestamp) override;

private:
    QDBusConnection m_bus;
};

} // namespace Orv
