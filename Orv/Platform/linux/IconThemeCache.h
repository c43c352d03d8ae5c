// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// The index of one icon-theme folder that `gtk-update-icon-cache` writes
/// beside its index.theme ("icon-theme.cache"): which of the folder's
/// directories hold an icon of a name, and as which file types. Reading it
/// spares listing the thousands of files of a large theme. All numbers in
/// the file are big-endian:
///   header:    u16 major (1), u16 minor (0), u32 hash offset, u32 directory list offset
///   directory list: u32 count, count × u32 offset of a NUL-terminated name
///   hash:      u32 bucket count, bucket count × u32 offset of the bucket's first icon
///   icon:      u32 offset of the next icon of its bucket, u32 name offset, u32 image list offset
///   image list: u32 count, count × (u16 directory index, u16 flags, u32 data offset)
/// A missing offset is 0xffffffff. The whole file is checked once when read,
/// so lookups can trust it; a file that fails is refused as a whole.
/// Immutable: safe from any thread.
class IconThemeCache {
public:
    /// The file types of an image, as the file's flags say.
    enum Suffix : quint16 { Xpm = 0x1, Svg = 0x2, Png = 0x4 };

    struct Image {
        /// Index into directories().
        int directory = 0;
        /// Suffix bits: the files of that name in that directory.
        quint16 suffixes = 0;
    };

    /// The largest file read: far beyond any real theme's.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    /// The cache in `bytes`, or none when they are not a well-formed cache of
    /// the version this reads (any offset past the end, a loop, a directory
    /// index past the list, a name in the wrong bucket).
    static std::optional<IconThemeCache> fromBytes(QByteArray bytes);

    /// The cache of the theme folder `folder`, or none when it has none, it
    /// does not read, it is refused by fromBytes(), or it is older than the
    /// folder (icons were added or removed since it was written).
    static std::optional<IconThemeCache> read(const QString& folder);

    /// The folder's directories the cache knows, relative to the folder
    /// ("48x48/apps").
    const QStringList& directories() const { return m_directories; }

    /// Where the icon called `name` is, in the file's order; empty when the
    /// folder has none of that name.
    QList<Image> images(const QString& name) const;

    /// Every icon name in the cache, each once.
    QStringList names() const;

    /// The hash the file's buckets are chosen by.
    static quint32 nameHash(QByteArrayView utf8Name);

private:
    explicit IconThemeCache(QByteArray bytes)
        : m_bytes(std::move(bytes)) {}

    bool check();
    quint32 word(quint32 offset) const;
    quint16 halfWord(quint32 offset) const;
    // The NUL-terminated string at `offset`; empty when it runs past the end.
    QByteArrayView string(quint32 offset) const;
    QList<Image> imageList(quint32 offset) const;

    QByteArray m_bytes;
    QStringList m_directories;
    quint32 m_hashOffset = 0;
    quint32 m_bucketCount = 0;
};

} // namespace Orv
