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
/// desktop-file id) and size in pixels, the least recently used dropped
/// first. Icons are drawn at the size the item shows them, so that drawing
/// one in a frame copies its pixels rather than scaling them. Loads on worker
/// threads store into it while views read it: every call is guarded, so any
/// thread may call.
class FileIconCache {
public:
    /// The one cache of the process.
    static FileIconCache& shared();

    /// The most icons kept.
    static constexpr int capacity = 1024;
    /// The size icons are loaded at when the caller names none, in pixels: a
    /// 30-point frame at twice the pixel density, with room.
    static constexpr int pixelSize = 64;
    /// The largest size an icon is drawn at; larger requests get this size.
    static constexpr int maxPixelSize = 512;

    /// The cached icon for `key` at `size` pixels, or none.
    std::optional<QImage> find(const QString& key, int size = pixelSize);
    /// Keeps `image` under `key` and `size`, replacing what was there.
    void insert(const QString& key, const QImage& image, int size = pixelSize);
    /// How many icons are kept.
    int count() const;
    /// Forgets every icon (benchmarks measure cold loads with it).
    void clear();

    /// Loads the icon for `key` through `icons` in a square of `size` pixels
    /// (at most `maxPixelSize`), unless the cache has it, and keeps it: a path
    /// gives the file's icon, "bundle:" and an id the application's. Blocks on
    /// files: call it off the GUI thread on a miss.
    static QImage load(const QString& key, const DesktopIcons& icons, int size = pixelSize);

    /// The threads icons load on: a few, so that a thousand loads at once
    /// leave the GUI thread a core.
    static QThreadPool& loaderPool();

    /// The prefix of application keys.
    static QString bundlePrefix();

    /// `size` as loads draw it: within 1 … `maxPixelSize`.
    static int boundedSize(int size);

    /// What one cached image answers: a key at a size in pixels.
    struct SizedKey {
        QString key;
        int size = 0;
        friend bool operator==(const SizedKey&, const SizedKey&) = default;
        friend size_t qHash(const SizedKey& sized, size_t seed = 0) {
            return qHashMulti(seed, sized.key, sized.size);
        }
    };

private:
    FileIconCache();

    mutable QMutex m_mutex;
    QCache<SizedKey, QImage> m_images;
};

} // namespace Orv
