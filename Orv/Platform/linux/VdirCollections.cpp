// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/VdirCollections.h"

#include "Platform/linux/FolderChangeWatch.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

namespace {

// Metadata files hold one short line; more is never read.
constexpr qint64 metadataLimit = 4096;

QByteArray readMetadata(const QString& folder, QLatin1String name) {
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(metadataLimit);
}

// Sorted by code point, so the order is the same in every locale.
QStringList sortedEntries(const QString& path, QDir::Filters filters) {
    QStringList names = QDir(path).entryList(filters | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(names.begin(), names.end());
    return names;
}

qint64 nanoseconds(const timespec& time) {
    return static_cast<qint64>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The regular files (or links to one) in `folder` whose names end in
// `suffix` in any case, hidden ones left out, in name order. Each is looked at
// relative to the open folder: a cold listing stats thousands of files, and a
// path walked from the root for each costs as much as the stat.
QList<VdirItemFile> itemFiles(const QString& folder, const QString& suffix, bool& hasLinks) {
    QList<VdirItemFile> items;
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return items;
    const int descriptor = ::dirfd(directory);
    // Ordered by the names as text; kept as the bytes the text encodes to,
    // which is how each file is opened.
    std::vector<std::pair<QString, VdirItemFile>> listed;
    while (const dirent* entry = ::readdir(directory)) {
        // Hidden files, "." and "..".
        if (entry->d_name[0] == '.')
            continue;
        QString name = QFile::decodeName(entry->d_name);
        if (!name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        struct stat info {};
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            if (::fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            hasLinks = hasLinks || S_ISLNK(info.st_mode);
        }
        if (::fstatat(descriptor, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        QByteArray encoded = QFile::encodeName(name);
        // Encoding leaves room for three bytes a character.
        encoded.squeeze();
        listed.emplace_back(std::move(name),
                            VdirItemFile{std::move(encoded), static_cast<qint64>(info.st_size),
                                         nanoseconds(info.st_mtim)});
    }
    ::closedir(directory);
    std::sort(listed.begin(), listed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // A listing stands for as long as the folders do not change: made at
    // its size, with no room to grow.
    items.reserve(qsizetype(listed.size()));
    for (auto& [name, item] : listed)
        items.append(std::move(item));
    return items;
}

} // namespace

QList<VdirCollection> listVdirCollections(const QString& root, const QString& extension) {
    QList<VdirCollection> collections;
    const QString suffix = QLatin1Char('.') + extension;
    for (const QString& name : sortedEntries(root, QDir::Dirs)) {
        VdirCollection collection;
        collection.name = name;
        const QString folder = root + QLatin1Char('/') + name;
        collection.displayName =
            vdirDisplayNameFromText(readMetadata(folder, QLatin1String("displayname")))
                .value_or(name);
        collection.color = vdirColorFromText(readMetadata(folder, QLatin1String("color")));
        collection.items = itemFiles(folder, suffix, collection.hasLinks);
        for (const char* metadata : {"displayname", "color"}) {
            struct stat info {};
            const QByteArray path = QFile::encodeName(folder) + '/' + metadata;
            if (::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode))
                collection.hasLinks = true;
        }
        collections.append(std::move(collection));
    }
    return collections;
}

bool watchVdirCollections(FolderChangeWatch& watch, const QString& root,
                          const QList<VdirCollection>& collections) {
    QStringList folders{root};
    bool hasLinks = false;
    for (const VdirCollection& collection : collections) {
        // Spelled as the listing spells its items' paths, which the watch names.
        folders << root + u'/' + collection.name;
        hasLinks = hasLinks || collection.hasLinks;
    }
    return watch.watch(folders) && !hasLinks;
}

qint64 vdirModifiedTime(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return nanoseconds(info.st_mtim);
}

namespace {

// Plain system calls: a cold scan reads thousands of small files, where
// QFile's buffering and engine cost as much as the reading.
std::optional<QByteArray> readItemAt(int folder, const QByteArray& path, const VdirItemFile& file) {
    if (file.size > vdirItemSizeLimit)
        return std::nullopt;
    const int descriptor = ::openat(folder, path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    // What the listing saw, and on to the end in case the file grew, never
    // past the limit.
    QByteArray bytes(file.size + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (true) {
        if (filled == bytes.size()) {
            if (bytes.size() > vdirItemSizeLimit)
                break;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, vdirItemSizeLimit + 1));
        }
        const ssize_t got =
            ::read(descriptor, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        filled += got;
        // A regular file reads short only at its end: no second read to see it.
        if (got == 0 || filled < bytes.size()) {
            ::close(descriptor);
            bytes.truncate(filled);
            return bytes;
        }
    }
    ::close(descriptor);
    return std::nullopt;
}

} // namespace

VdirItemReader::VdirItemReader(QString folder)
    : m_folder(std::move(folder)) {}

VdirItemReader::~VdirItemReader() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::optional<QByteArray> VdirItemReader::read(const VdirItemFile& file) {
    if (!m_opened) {
        m_opened = true;
        m_descriptor =
            ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (m_descriptor < 0)
        return readItemAt(AT_FDCWD, QFile::encodeName(pathOf(file)), file);
    return readItemAt(m_descriptor, file.name, file);
}

QString VdirItemReader::pathOf(const VdirItemFile& file) const {
    return m_folder + QLatin1Char('/') + file.nameText();
}

std::optional<QColor> vdirColorFromText(QByteArrayView text) {
    const QByteArrayView value = text.trimmed();
    if (value.size() != 7 && value.size() != 9)
        return std::nullopt;
    if (value.front() != '#')
        return std::nullopt;
    const bool allHex = std::all_of(value.begin() + 1, value.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    if (!allHex)
        return std::nullopt;
    const auto component = [&](qsizetype at) {
        return QByteArrayView(value.data() + at, 2).toInt(nullptr, 16);
    };
    return QColor(component(1), component(3), component(5));
}

std::optional<QString> vdirDisplayNameFromText(QByteArrayView text) {
    const qsizetype end = text.indexOf('\n');
    const QString line = QString::fromUtf8(end < 0 ? text : text.first(end)).trimmed();
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

} // namespace Orv
