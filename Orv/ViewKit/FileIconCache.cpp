// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/FileIconCache.h"

#include "Platform/DesktopIcons.h"

#include <QHash>
#include <QThread>

#include <algorithm>

namespace Orv {

namespace {

// Identifiers of applications of another desktop that rows may name, mapped
// to the theme icon of their counterpart here.
QString aliasedIcon(const QString& bundleId) {
    // Built on first use and only read afterwards, so loader threads can share it without a lock.
    static const QHash<QString, QString> aliases{
        {QStringLiteral("com.apple.calculator"), QStringLiteral("accessories-calculator")},
        {QStringLiteral("com.apple.finder"), QStringLiteral("system-file-manager")},
        {QStringLiteral("com.apple.iCal"), QStringLiteral("x-office-calendar")},
        {QStringLiteral("com.apple.reminders"), QStringLiteral("x-office-calendar")},
        {QStringLiteral("com.apple.AddressBook"), QStringLiteral("x-office-address-book")},
        {QStringLiteral("com.apple.wifi"), QStringLiteral("network-wireless")},
    };
    // An id not in the table gives a null string, which `load` takes as having no alias.
    return aliases.value(bundleId);
}

} // namespace

// Inserts name no cost, so each image counts as 1 and the limit is a number of images, not bytes:
// 1024 icons of 512 by 512 pixels at 4 bytes each would take 1 GiB.
FileIconCache::FileIconCache()
    : m_images(capacity) {}

FileIconCache& FileIconCache::shared() {
    static FileIconCache cache;
    return cache;
}

QThreadPool& FileIconCache::loaderPool() {
    // Never deleted: destroying a pool waits for its running tasks, which would hold up the exit.
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool;
        // Half the cores, kept within 1 to 4: one core gives 0, raised to 1; 6 give 3; 16 give 8,
        // cut to 4.
        threads->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
        return threads;
    }();
    return *pool;
}

QString FileIconCache::bundlePrefix() {
    return QStringLiteral("bundle:");
}

int FileIconCache::boundedSize(int size) {
    return std::clamp(size, 1, maxPixelSize);
}

std::optional<QImage> FileIconCache::find(const QString& key, int size) {
    // Needed for a lookup too, as `object` marks the entry as recently used and so changes the
    // cache.
    QMutexLocker lock(&m_mutex);
    // The cache owns the pointed-to image and may delete it on a later insert, so it is copied
    // while the lock is held.
    if (const QImage* image = m_images.object(SizedKey{key, boundedSize(size)}))
        return *image;
    return std::nullopt;
}

void FileIconCache::insert(const QString& key, const QImage& image, int size) {
    QMutexLocker lock(&m_mutex);
    m_images.insert(SizedKey{key, boundedSize(size)}, new QImage(image));
}

int FileIconCache::count() const {
    QMutexLocker lock(&m_mutex);
    return int(m_images.count());
}

void FileIconCache::clear() {
    QMutexLocker lock(&m_mutex);
    m_images.clear();
}

QImage FileIconCache::load(const QString& key, const DesktopIcons& icons, int size) {
    FileIconCache& cache = shared();
    const int side = boundedSize(size);
    // The lock is not held from here to the insert, so a slow load blocks no other caller. Two
    // threads missing the same key may both load it; the later insert replaces the earlier.
    if (auto cached = cache.find(key, side))
        return *cached;
    QImage image;
    if (key.startsWith(bundlePrefix())) {
        const QString id = key.mid(bundlePrefix().size());
        if (const QString alias = aliasedIcon(id); !alias.isEmpty())
            image = icons.themeIcon(alias, side);
        // Reached with a null image when the id has no alias or the theme gave no icon for it.
        if (image.isNull())
            image = icons.applicationIcon(id, side);
    } else {
        image = icons.fileIcon(key, side);
    }
    // A null image is stored too, so a key without an icon counts as a hit and is not tried again
    // until it is dropped or the cache cleared.
    cache.insert(key, image, side);
    return image;
}

} // namespace Orv
