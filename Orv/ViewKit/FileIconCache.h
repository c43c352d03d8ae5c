// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QThreadPool>

#include <optional>

namespace Orv {

class DesktopIcons;

/// The process-wide cache of file and application icons: at most 1024
/// images by key (a file's path, or "bundle:" and an application's
/// desktop-file id), the least recently used dropped first. Loads on worker
/// threads store into it while views read it: every call is guarded, so any
/// thread may call.
class FileIconCache {
public:
    /// The one cache of the process.
    static FileIconCache& shared();

    /// The most icons kept.
    static constexpr int capacity = 1024;
    /// The size icons are loaded at, in pixels: a 30-point frame at twice the
    /// pixel density, with room.
    static constexpr int pixelSize = 64;

    /// The cached icon for `key`, or none.
    std::optional<QImage> find(const QString& key);
    /// Keeps `image` under `key`, replacing what was there.
    void insert(const QString& key, const QImage& image);
    /// How many icons are kept.
    int count() const;
    /// Forgets every icon (benchmarks measure cold loads with it).
    void clear();

    /// Loads the icon for `key` through `icons`, unless the cache has it, and
    /// keeps it: a path gives the file's icon, "bundle:" and an id the
    /// application's. Blocks on files: call it off the GUI thread on a miss.
    static QImage load(const QString& key, const DesktopIcons& icons);

    /// The threads icons load on: a few, so that a thousand loads at once
    /// leave the GUI thread a core.
    static QThreadPool& loaderPool();

    /// The prefix of application keys.
    static QString bundlePrefix();

private:
    FileIconCache();

    mutable QMutex m_mutex;
    QCache<QString, QImage> m_images;
};

} // namespace Orv
