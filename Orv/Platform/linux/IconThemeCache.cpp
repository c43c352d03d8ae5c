// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IconThemeCache.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace Orv {

namespace {

// Answers icon lookups from a big-endian binary index held in memory, by walking the chains of its
// hash table. read() tests the file on disk and hands its bytes to fromBytes(), which gives out a
// cache only once check() has walked the directories, buckets, icons and image lists. word() and
// halfWord() test no bounds themselves, so check() tests a range before reading it, and the
// lookups rely on that check and on the bytes staying unchanged.
constexpr quint32 none = 0xffffffff;
constexpr quint32 headerSize = 12;
constexpr quint32 iconSize = 12;
constexpr quint32 imageSize = 8;

} // namespace

quint32 IconThemeCache::nameHash(QByteArrayView utf8Name) {
    // The writer hashes signed chars: bytes past ASCII count as negative.
    quint32 hash = 0;
    for (qsizetype i = 0; i < utf8Name.size(); ++i) {
        // Widening by way of qint32 carries the sign: the byte 0xC3 becomes 0xffffffc3, not 0xc3.
        const auto byte = quint32(qint32(static_cast<signed char>(utf8Name[i])));
        // The shift and subtraction multiply by 31, wrapping at 32 bits: "ab" gives 97 * 31 + 98 =
        // 3105.
        hash = i == 0 ? byte : (hash << 5) - hash + byte;
    }
    return hash;
}

quint32 IconThemeCache::word(quint32 offset) const {
    const auto* data = reinterpret_cast<const uchar*>(m_bytes.constData()) + offset;
    return quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | data[3];
}

quint16 IconThemeCache::halfWord(quint32 offset) const {
    const auto* data = reinterpret_cast<const uchar*>(m_bytes.constData()) + offset;
    return quint16(data[0] << 8 | data[1]);
}

QByteArrayView IconThemeCache::string(quint32 offset) const {
    if (offset >= quint32(m_bytes.size()))
        return {};
    const char* start = m_bytes.constData() + offset;
    const auto* end =
        static_cast<const char*>(std::memchr(start, '\0', std::size_t(m_bytes.size() - offset)));
    // Without a NUL before the end the result is empty, which check() refuses just like an empty
    // name.
    return end ? QByteArrayView(start, end - start) : QByteArrayView();
}

bool IconThemeCache::check() {
    const auto size = quint64(m_bytes.size());
    // Every bound below is in 64 bits: a count near 2³² must not wrap.
    const auto fits = [size](quint64 offset, quint64 length) {
        // The first comparison keeps the subtraction from wrapping below zero.
        return offset <= size && length <= size - offset;
    };
    if (!fits(0, headerSize) || halfWord(0) != 1 || halfWord(2) != 0)
        return false;
    m_hashOffset = word(4);
    const quint32 directoryListOffset = word(8);

    if (!fits(directoryListOffset, 4))
        return false;
    const quint32 directoryCount = word(directoryListOffset);
    // Images name their directory in 16 bits.
    if (directoryCount > 0x10000 || !fits(directoryListOffset + 4ull, 4ull * directoryCount))
        return false;
    m_directories.reserve(directoryCount);
    for (quint32 i = 0; i < directoryCount; ++i) {
        const QByteArrayView name = string(word(directoryListOffset + 4 + 4 * i));
        if (name.isEmpty())
            return false;
        m_directories << QString::fromUtf8(name);
    }

    if (!fits(m_hashOffset, 4))
        return false;
    m_bucketCount = word(m_hashOffset);
    if (!fits(m_hashOffset + 4ull, 4ull * m_bucketCount))
        return false;
    // Each icon record takes 12 bytes of the file, so a walk longer than
    // the file holds records has met one twice.
    quint64 stepsLeft = size / iconSize;
    for (quint32 bucket = 0; bucket < m_bucketCount; ++bucket) {
        for (quint32 icon = word(m_hashOffset + 4 + 4 * bucket); icon != none; icon = word(icon)) {
            // All buckets share this budget: a file of 1200 bytes allows 100 icons, and one more
            // is refused. The range test has to precede the reads of the record, including the
            // loop's own step to the next icon.
            if (stepsLeft-- == 0 || !fits(icon, iconSize))
                return false;
            const QByteArrayView name = string(word(icon + 4));
            // With no buckets the loop never runs, so the modulo cannot divide by zero. A name in
            // its proper bucket is what lets images() search a single chain.
            if (name.isEmpty() || nameHash(name) % m_bucketCount != bucket)
                return false;
            const quint32 list = word(icon + 8);
            if (!fits(list, 4))
                return false;
            const quint32 imageCount = word(list);
            // In 32 bits a count of 0x20000000 times 8 would wrap to 0 and pass.
            if (!fits(list + 4ull, quint64(imageSize) * imageCount))
                return false;
            for (quint32 i = 0; i < imageCount; ++i) {
                if (halfWord(list + 4 + imageSize * i) >= directoryCount)
                    return false;
            }
        }
    }
    return true;
}

std::optional<IconThemeCache> IconThemeCache::fromBytes(QByteArray bytes) {
    // Besides bounding memory, the limit keeps each offset within the file in 32 bits.
    if (bytes.size() > maxFileSize)
        return std::nullopt;
    IconThemeCache cache(std::move(bytes));
    if (!cache.check())
        return std::nullopt;
    return cache;
}

std::optional<IconThemeCache> IconThemeCache::read(const QString& folder) {
    const QFileInfo folderInfo(folder);
    QFile file(folder + QStringLiteral("/icon-theme.cache"));
    const QFileInfo fileInfo(file);
    if (!folderInfo.isDir() || !fileInfo.isFile() || fileInfo.size() > maxFileSize)
        return std::nullopt;
    // Whole seconds, as the writer stamps the folder with the cache's time
    // once it has renamed the file into place.
    if (fileInfo.lastModified().toSecsSinceEpoch() < folderInfo.lastModified().toSecsSinceEpoch())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The cache keeps these bytes for the life of the process: a buffer of
    // the file's size, and one byte more, which tells a file that grew since
    // (refused, as one being rewritten).
    const qint64 size = fileInfo.size();
    QByteArray bytes(size + 1, Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), size + 1);
    // A failed read gives -1 and a file that shrank gives fewer bytes, so both end here too.
    if (read != size)
        return std::nullopt;
    bytes.truncate(read);
    return fromBytes(std::move(bytes));
}

QList<IconThemeCache::Image> IconThemeCache::imageList(quint32 offset) const {
    QList<Image> images;
    const quint32 count = word(offset);
    // The count can be trusted for the allocation, as check() found room for that many records in
    // the file.
    images.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const quint32 image = offset + 4 + imageSize * i;
        images.append({halfWord(image), halfWord(image + 2)});
    }
    return images;
}

QList<IconThemeCache::Image> IconThemeCache::images(const QString& name) const {
    // An empty table is valid, and the modulo below would divide by zero.
    if (m_bucketCount == 0)
        return {};
    const QByteArray utf8 = name.toUtf8();
    const quint32 bucket = nameHash(utf8) % m_bucketCount;
    for (quint32 icon = word(m_hashOffset + 4 + 4 * bucket); icon != none; icon = word(icon)) {
        // The first match ends the search, so a later record of the same name in the chain is not
        // reached.
        if (string(word(icon + 4)) == QByteArrayView(utf8))
            return imageList(word(icon + 8));
    }
    return {};
}

QStringList IconThemeCache::names() const {
    QStringList names;
    for (quint32 bucket = 0; bucket < m_bucketCount; ++bucket) {
        for (quint32 icon = word(m_hashOffset + 4 + 4 * bucket); icon != none; icon = word(icon))
            names << QString::fromUtf8(string(word(icon + 4)));
    }
    // check() accepts a name that occurs twice in its bucket, so repeats are taken out here.
    names.removeDuplicates();
    return names;
}

} // namespace Orv
