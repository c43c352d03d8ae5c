// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QList>
#include <QString>

#include <optional>

namespace Orv {

class FolderChangeWatch;

/// The largest item file a reader takes: anything bigger is not a calendar
/// entry or a contact card but a mistake, or an attack.
inline constexpr qint64 vdirItemSizeLimit = 16 * 1024 * 1024;

/// One item file of a vdir collection, with what tells a changed file apart.
struct VdirItemFile {
    /// The file's name in its collection folder, as the file system spells
    /// it (`QFile::encodeName`): thousands of files share the folder part of
    /// their paths, so it is kept once, in the collection, and a listing
    /// stands for as long as the folders do not change, so the name takes
    /// the bytes of its encoding rather than twice as many of UTF-16.
    QByteArray name;
    qint64 size = 0;
    /// Modification time in nanoseconds since the epoch.
    qint64 modified = 0;
    /// Moves each time a watch reports the file written: a file written in
    /// place may keep its size and time. 0 for a file no watch reported.
    quint64 writes = 0;

    /// The name as text.
    QString nameText() const { return QFile::decodeName(name); }

    friend bool operator==(const VdirItemFile&, const VdirItemFile&) = default;
};

/// One collection (sub-folder) of a vdir root.
struct VdirCollection {
    /// The folder's name.
    QString name;
    /// The first line of its `displayname` file, else the folder's name.
    QString displayName;
    /// Its `color` file, when that holds a colour.
    std::optional<QColor> color;
    /// Its item files, in name order.
    QList<VdirItemFile> items;
    /// Whether an item or metadata file is a symbolic link: what it points at
    /// can change without the folder changing.
    bool hasLinks = false;

    friend bool operator==(const VdirCollection&, const VdirCollection&) = default;
};

/// The collections under `root` in name order, each with its files whose
/// names end in "." and `extension` (any case), in name order. Hidden files
/// and folders are left out; a missing or unreadable root lists nothing.
/// Any thread; touches only the file system.
QList<VdirCollection> listVdirCollections(const QString& root, const QString& extension);

/// Makes `watch` watch `root` and the folder of each of `collections`, as
/// listed from it. True when the watch vouches for that listing from now on:
/// it watched every one of those folders before the listing was made (so it
/// saw every change since), and no item is a link whose target could change
/// unseen. Any thread that owns `watch`.
bool watchVdirCollections(FolderChangeWatch& watch, const QString& root,
                          const QList<VdirCollection>& collections);

/// The modification time of `path` in nanoseconds since the epoch; -1 when
/// it cannot be read. A folder's changes when an entry is added, removed or
/// renamed in it, which is how vdir tools write every item.
qint64 vdirModifiedTime(const QString& path);

/// Reads the item files of one collection folder, each opened by its name in
/// the open folder: a cold scan opens thousands of files, and walking each
/// one's whole path costs as much again. The folder is opened on the first
/// read. One thread.
class VdirItemReader {
public:
    explicit VdirItemReader(QString folder);
    ~VdirItemReader();
    VdirItemReader(const VdirItemReader&) = delete;
    VdirItemReader& operator=(const VdirItemReader&) = delete;

    /// The bytes of `file`, an item of this folder, or none when it is larger
    /// than `vdirItemSizeLimit` (without reading it) or cannot be read.
    std::optional<QByteArray> read(const VdirItemFile& file);

    /// The path of `file`, an item of this folder, for a log line.
    QString pathOf(const VdirItemFile& file) const;

private:
    QString m_folder;
    int m_descriptor = -1;
    bool m_opened = false;
};

/// A collection's colour from its `color` file: "#RRGGBB", or "#RRGGBBAA"
/// with the alpha pair ignored, around white space. None for anything else.
std::optional<QColor> vdirColorFromText(QByteArrayView text);

/// A collection's title from its `displayname` file: the first line, trimmed;
/// none when that is empty.
std::optional<QString> vdirDisplayNameFromText(QByteArrayView text);

} // namespace Orv
