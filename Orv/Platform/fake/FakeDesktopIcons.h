// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/DesktopIcons.h"

#include <QColor>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QWaitCondition>

#include <optional>

namespace Orv {

/// Desktop icons for tests: every icon is a square of one colour made from
/// its request, so a test can tell which request an image answers. It counts
/// the loads, notes whether any ran on the GUI thread, and can hold loads
/// until the test releases them. Safe from any thread.
class FakeDesktopIcons final : public DesktopIcons {
public:
    FakeDesktopIcons() = default;
    ~FakeDesktopIcons() override;

    QImage themeIcon(const QString& name, int pixelSize) const override;
    QImage fileIcon(const QString& path, int pixelSize) const override;
    QImage applicationIcon(const QString& desktopId, int pixelSize) const override;

    /// The colour of every image answered for `key`: the file path, or
    /// "app:" and the desktop-file id, or "theme:" and the icon name.
    static QColor colorFor(const QString& key);

    /// Theme icons that exist; `themeIcon` answers a null image for others.
    /// All exist until this is called.
    void setThemeIcons(const QStringList& names);

    /// From now on, file and application loads wait until `release` names
    /// their key (or `releaseAll`).
    void holdLoads();
    /// Lets the held load of `key` finish (and one started later).
    void release(const QString& key);
    /// Lets every held and later load finish.
    void releaseAll();

    /// The keys of file and application loads started so far, in order.
    QStringList loads() const;
    /// How many loads are waiting for `release` now.
    int heldCount() const;
    /// Whether any load ran on the application's main thread.
    bool loadedOnMainThread() const;

private:
    QImage answer(const QString& key, int pixelSize) const;

    mutable QMutex m_mutex;
    mutable QWaitCondition m_released;
    mutable QStringList m_loads;
    mutable int m_held = 0;
    mutable bool m_loadedOnMainThread = false;
    bool m_holding = false;
    QSet<QString> m_releasedKeys;
    std::optional<QSet<QString>> m_themeIcons;
};

} // namespace Orv
