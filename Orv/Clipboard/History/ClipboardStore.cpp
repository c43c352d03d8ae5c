// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardStore.h"

#include "Clipboard/ClipboardLogging.h"
#include "Clipboard/History/ClipboardHistoryCodec.h"
#include "Clipboard/History/ClipboardImageFiles.h"
#include "Core/Async/Async.h"
#include "Core/Async/Clock.h"
#include "Core/Storage/AtomicFile.h"
#include "Core/Storage/StoreFolder.h"
#include "Core/Storage/StorePersistenceQueue.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QSignalBlocker>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

namespace Orv {

using History = ClipboardHistoryCodec::History;

/// What the start-up read hands to the main thread.
struct ClipboardStore::LoadedHistory {
    History entries;
    QList<std::optional<QString>> foldTexts;
};

/// The file's entries, written and read on the writer thread only.
struct ClipboardStore::FileEntries {
    History entries;
};

namespace {

std::optional<QString> foldText(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    return text->normalized(QString::NormalizationForm_C);
}

// Calls `append(index)` for each entry of `loaded`, in order, whose id is not
// among the ids of `current`: the entries a merge puts behind the current ones.
template <typename Append>
void forEachNewcomer(const History& current, const History& loaded, Append append) {
    QSet<QUuid> known;
    known.reserve(current.size());
    for (const ClipboardEntry& entry : current)
        known.insert(entry.id);
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        if (!known.contains(loaded[i].id))
            append(i);
    }
}

} // namespace

ClipboardStore::ClipboardStore(Clock& clock, const QString& filePath, QObject* parent)
    : JsonFileStore(historyFileName, filePath, Json::Format::Pretty, parent)
    , m_clock(clock)
    , m_imagesDir(StoreFolder::ensureSubfolder(imageFolderName).value_or(QString()))
    , m_imageCache(thumbnailCacheCountLimit, thumbnailCacheCostLimit)
    , m_fileEntries(std::make_shared<FileEntries>()) {
    // Queues the read now, ahead of any write a capture may queue.
    load();
}

ClipboardStore::~ClipboardStore() {
    const QSignalBlocker blocker(this);
    flushPendingWrite();
}

void ClipboardStore::load() {
    readFileQueued<LoadedHistory>(
        [fileEntries = m_fileEntries](const QJsonValue& json) -> std::optional<LoadedHistory> {
            std::optional<History> history = ClipboardHistoryCodec::decode(json);
            if (!history)
                return std::nullopt;
            fileEntries->entries = *history;
            LoadedHistory loaded{*history, {}};
            loaded.foldTexts.reserve(history->size());
            for (const ClipboardEntry& entry : std::as_const(*history))
                loaded.foldTexts.append(foldText(entry.text));
            return loaded;
        },
        [this](QueuedRead<LoadedHistory> read) {
            if (read.refused)
                qCWarning(lcClipboard).noquote()
                    << QStringLiteral("orv: could not read the clipboard history %1; it starts "
                                      "empty, and the file is moved aside before it is replaced")
                           .arg(filePath());
            applyLoaded(std::move(read.value).value_or(LoadedHistory{}));
        });
}

void ClipboardStore::applyLoaded(LoadedHistory loaded) {
    // Every write queued from now on holds the merged list itself.
    m_fileEntries.reset();
    const qsizetype before = m_entries.size();
    forEachNewcomer(m_entries, loaded.entries, [&](qsizetype i) {
        m_entries.append(std::move(loaded.entries[i]));
        m_foldTexts.append(std::move(loaded.foldTexts[i]));
    });
    m_loading = false;
    if (m_entries.size() != before)
        Q_EMIT entriesChanged();
    Q_EMIT loadingChanged();
}

JsonFileStore::Snapshot ClipboardStore::snapshot() const {
    return [entries = m_entries, fileEntries = m_fileEntries](Json::Format format) {
        if (!fileEntries)
            return ClipboardHistoryCodec::write(entries, format);
        // The read ran before this write, on this thread, but its entries
        // have not reached the main thread yet: write the merge they will
        // make, so the file never loses them.
        History merged = entries;
        forEachNewcomer(entries, fileEntries->entries,
                        [&](qsizetype i) { merged.append(fileEntries->entries[i]); });
        return ClipboardHistoryCodec::write(merged, format);
    };
}

void ClipboardStore::add(ClipboardEntry entry) {
    std::optional<QString> text = foldText(entry.text);
    qsizetype match = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const ClipboardEntry& existing = m_entries[i];
        if (existing.kind == entry.kind && m_foldTexts[i] == text &&
            ClipboardEntry::sameText(existing.imageRelativePath, entry.imageRelativePath)) {
            match = i;
            break;
        }
    }
    if (match >= 0) {
        ClipboardEntry repeated = m_entries.takeAt(match);
        text = m_foldTexts.takeAt(match);
        repeated.createdAt = m_clock.now();
        entry = std::move(repeated);
    }
    m_entries.prepend(std::move(entry));
    m_foldTexts.prepend(std::move(text));
    prune();
    save();
    Q_EMIT entriesChanged();

    // Rows draw a new image's thumbnail from the cache.
    const ClipboardEntry& front = m_entries.constFirst();
    if (front.kind == ClipboardEntry::Kind::Image && front.imageRelativePath) {
        startTask([self = QPointer(this), front](CancellationToken) -> QCoro::Task<> {
            if (self)
                co_await self->image(front);
        });
    }
}

void ClipboardStore::prune() {
    if (m_entries.size() <= historyLimit)
        return;
    QList<qsizetype> pinned;
    QList<qsizetype> unpinned;
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        (m_entries[i].pinned ? pinned : unpinned).append(i);
    const qsizetype keptUnpinned =
        std::clamp(historyLimit - pinned.size(), qsizetype(0), unpinned.size());

    struct Kept {
        qsizetype index;
        bool pinned;
        qint64 createdAt;
    };
    std::vector<Kept> kept;
    kept.reserve(size_t(pinned.size() + keptUnpinned));
    for (const qsizetype i : std::as_const(pinned))
        kept.push_back({i, true, m_entries[i].createdAt.toMSecsSinceEpoch()});
    for (qsizetype k = 0; k < keptUnpinned; ++k)
        kept.push_back({unpinned[k], false, m_entries[unpinned[k]].createdAt.toMSecsSinceEpoch()});
    // Pinned first, then newest first; equals keep their order.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        return a.createdAt > b.createdAt;
    });

    QList<ClipboardEntry> entries;
    QList<std::optional<QString>> foldTexts;
    entries.reserve(qsizetype(kept.size()));
    foldTexts.reserve(qsizetype(kept.size()));
    for (const Kept& k : kept) {
        entries.append(std::move(m_entries[k.index]));
        foldTexts.append(std::move(m_foldTexts[k.index]));
    }
    QList<ClipboardEntry> dropped;
    for (qsizetype k = keptUnpinned; k < unpinned.size(); ++k)
        dropped.append(std::move(m_entries[unpinned[k]]));
    m_entries = std::move(entries);
    m_foldTexts = std::move(foldTexts);
    removeImageFiles(dropped);
}

void ClipboardStore::removeImageFiles(const QList<ClipboardEntry>& entries) const {
    QStringList paths;
    for (const ClipboardEntry& entry : entries) {
        if (std::optional<QString> path =
                ClipboardImageFiles::imagePath(m_imagesDir, entry.imageRelativePath))
            paths.append(std::move(*path));
    }
    if (paths.isEmpty())
        return;
    // Off the main thread; a file that cannot be removed stays.
    StorePersistenceQueue::shared().submit([paths] {
        for (const QString& path : paths)
            QFile::remove(path);
    });
}

qsizetype ClipboardStore::indexOf(const QUuid& id) const {
    const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(),
                                    [&](const ClipboardEntry& entry) { return entry.id == id; });
    return found == m_entries.cend() ? -1 : found - m_entries.cbegin();
}

void ClipboardStore::togglePin(const QUuid& id) {
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    m_entries[index].pinned = !m_entries[index].pinned;
    save();
    Q_EMIT entriesChanged();
}

void ClipboardStore::deleteEntry(const QUuid& id) {
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    const ClipboardEntry removed = m_entries.takeAt(index);
    m_foldTexts.removeAt(index);
    removeImageFiles({removed});
    save();
    Q_EMIT entriesChanged();
}

QCoro::Task<std::optional<QString>> ClipboardStore::saveImage(QByteArray png) {
    if (m_imagesDir.isEmpty())
        co_return std::nullopt;
    const QString name = ClipboardImageFiles::newImageName();
    // The rename makes the file whole on disk before any entry names it.
    QFuture<std::optional<QString>> writing = QtConcurrent::run(
        [path = QString(m_imagesDir + u'/' + name), png] { return AtomicFile::write(path, png); });
    const std::optional<QString> error = co_await writing;
    if (error) {
        qCWarning(lcClipboard).noquote()
            << QStringLiteral("orv: could not save a clipboard image: %1").arg(*error);
        co_return std::nullopt;
    }
    co_return name;
}

std::optional<QImage> ClipboardStore::cachedImage(const QString& imageRelativePath) {
    return m_imageCache.find(imageRelativePath);
}

bool ClipboardStore::isImageCached(const QString& imageRelativePath) const {
    return m_imageCache.contains(imageRelativePath);
}

QCoro::Task<QImage> ClipboardStore::image(ClipboardEntry entry) {
    const std::optional<QString> path =
        ClipboardImageFiles::imagePath(m_imagesDir, entry.imageRelativePath);
    if (!path)
        co_return QImage();
    const QString name = *entry.imageRelativePath;
    if (std::optional<QImage> cached = m_imageCache.find(name))
        co_return *cached;
    const QPointer<ClipboardStore> self(this);
    QFuture<QImage> making =
        QtConcurrent::run(&ClipboardImageFiles::thumbnail, *path, thumbnailPixelSize);
    const QImage thumbnail = co_await making;
    // Nothing is cached for a file that cannot be read: the next request
    // tries it again.
    if (self && !thumbnail.isNull())
        self->m_imageCache.insert(name, thumbnail, ClipboardImageFiles::imageCost(thumbnail));
    co_return thumbnail;
}

QCoro::Task<QImage> ClipboardStore::loadFullImage(ClipboardEntry entry) {
    const std::optional<QString> path =
        ClipboardImageFiles::imagePath(m_imagesDir, entry.imageRelativePath);
    if (!path)
        co_return QImage();
    QFuture<QImage> reading = QtConcurrent::run(&ClipboardImageFiles::fullImage, *path);
    co_return co_await reading;
}

std::optional<ClipboardEntry> ClipboardStore::entry(const QUuid& id) const {
    const qsizetype index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    return m_entries.at(index);
}

QCoro::Task<std::optional<QByteArray>> ClipboardStore::loadImagePng(ClipboardEntry entry) {
    const std::optional<QString> path =
        ClipboardImageFiles::imagePath(m_imagesDir, entry.imageRelativePath);
    if (!path)
        co_return std::nullopt;
    QFuture<std::optional<QByteArray>> reading =
        QtConcurrent::run(&ClipboardImageFiles::pngBytes, *path);
    co_return co_await reading;
}

} // namespace Orv
