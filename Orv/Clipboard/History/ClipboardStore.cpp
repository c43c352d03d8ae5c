// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardStore.h"

#include "Clipboard/ClipboardLogging.h"
#include "Clipboard/History/ClipboardFolderSweep.h"
#include "Clipboard/History/ClipboardImageFiles.h"
#include "Clipboard/History/ClipboardTextFiles.h"
#include "Core/Async/Async.h"
#include "Core/Async/Clock.h"
#include "Core/Storage/AtomicFile.h"
#include "Core/Storage/StoreFolder.h"
#include "Core/Storage/StorePersistenceQueue.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QSignalBlocker>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>
#include <vector>

namespace Orv {

using History = ClipboardHistoryCodec::History;
using FactsList = QList<ClipboardEntryFacts>;

/// What the start-up read hands to the main thread.
struct ClipboardStore::LoadedHistory {
    History entries;
    FactsList facts;
};

/// The file's entries, written and read on the writer thread only.
struct ClipboardStore::FileEntries {
    History entries;
    FactsList facts;
};

namespace {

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

ClipboardHistoryCodec::TextFiles textFilesOf(const FactsList& facts) {
    ClipboardHistoryCodec::TextFiles names;
    names.reserve(facts.size());
    for (const ClipboardEntryFacts& entry : facts)
        names.append(entry.textFile);
    return names;
}

void logSweep(const QString& folder, int removed) {
    if (removed > 0)
        qCInfo(lcClipboard).noquote()
            << QStringLiteral("orv: removed %1 files that no clipboard entry names from %2")
                   .arg(removed)
                   .arg(folder);
}

// Clears both folders of the files no entry names; answers the sizes of the
// image files named. Writer thread.
QHash<QString, qint64> sweepFolders(const QString& imagesDir, const QSet<QString>& namedImages,
                                    const QString& textsDir, const QSet<QString>& namedTexts) {
    const ClipboardFolderSweep::Result images =
        ClipboardFolderSweep::run(imagesDir, namedImages, &ClipboardImageFiles::isImageName);
    const ClipboardFolderSweep::Result texts =
        ClipboardFolderSweep::run(textsDir, namedTexts, &ClipboardTextFiles::isTextName);
    logSweep(imagesDir, images.removed);
    logSweep(textsDir, texts.removed);
    return images.namedSizes;
}

} // namespace

ClipboardStore::ClipboardStore(Clock& clock, const QString& filePath, QObject* parent)
    : JsonFileStore(historyFileName, filePath, Json::Format::Pretty, parent)
    , m_clock(clock)
    , m_imagesDir(StoreFolder::ensureSubfolder(imageFolderName).value_or(QString()))
    , m_textsDir(StoreFolder::ensureSubfolder(textFolderName).value_or(QString()))
    , m_imageCache(thumbnailCacheCountLimit, thumbnailCacheCostLimit)
    , m_fileEntries(std::make_shared<FileEntries>()) {
    const QFileInfo file(this->filePath());
    m_sweepsFolders =
        !this->filePath().isEmpty() && file.fileName() == historyFileName &&
        file.absolutePath() == QFileInfo(StoreFolder::filePath(historyFileName)).absolutePath();
    // Queues the read now, ahead of any write a capture may queue.
    load();
}

ClipboardStore::~ClipboardStore() {
    const QSignalBlocker blocker(this);
    flushPendingWrite();
}

ClipboardStore::LoadedHistory ClipboardStore::readStored(ClipboardHistoryCodec::Stored stored,
                                                         const QString& imagesDir,
                                                         const QString& textsDir, bool sweep) {
    LoadedHistory loaded{std::move(stored.entries), {}};
    loaded.facts.reserve(loaded.entries.size());
    QSet<QString> namedTexts;
    QSet<QString> namedImages;
    for (qsizetype i = 0; i < loaded.entries.size(); ++i) {
        ClipboardEntry& entry = loaded.entries[i];
        const std::optional<QString>& textFile = stored.textFiles.value(i);
        bool keepsFile = false;
        if (const std::optional<QString> path = ClipboardTextFiles::textPath(textsDir, textFile);
            path && entry.text) {
            ClipboardTextFiles::Read read = ClipboardTextFiles::read(*path);
            if (read.text)
                entry.text = std::move(read.text);
            // A file that is there but does not read stays named, its
            // beginning standing in: it may read next time.
            keepsFile = !read.missing;
        }
        ClipboardEntryFacts facts = ClipboardEntryFacts::of(entry);
        if (keepsFile) {
            facts.textFile = textFile;
            namedTexts.insert(*textFile);
        }
        if (entry.imageRelativePath)
            namedImages.insert(*entry.imageRelativePath);
        loaded.facts.append(std::move(facts));
    }
    if (!sweep)
        return loaded;
    const QHash<QString, qint64> imageSizes =
        sweepFolders(imagesDir, namedImages, textsDir, namedTexts);
    for (qsizetype i = 0; i < loaded.entries.size(); ++i) {
        if (const std::optional<QString>& name = loaded.entries[i].imageRelativePath)
            loaded.facts[i].byteSize = imageSizes.value(*name, 0);
    }
    return loaded;
}

void ClipboardStore::load() {
    if (m_sweepsFolders) {
        // Without a history file no entry names any file. Queued ahead of
        // the read, so both have run before the read's answer is applied.
        StorePersistenceQueue::shared().submit(
            [path = filePath(), imagesDir = m_imagesDir, textsDir = m_textsDir] {
                if (!QFile::exists(path))
                    sweepFolders(imagesDir, {}, textsDir, {});
            });
    }
    // A file that is there but does not decode sweeps nothing: its entries
    // may come back.
    readFileQueued<LoadedHistory>(
        [fileEntries = m_fileEntries, imagesDir = m_imagesDir, textsDir = m_textsDir,
         sweep = m_sweepsFolders](const QJsonValue& json) -> std::optional<LoadedHistory> {
            std::optional<ClipboardHistoryCodec::Stored> stored =
                ClipboardHistoryCodec::decodeStored(json);
            if (!stored)
                return std::nullopt;
            LoadedHistory loaded = readStored(std::move(*stored), imagesDir, textsDir, sweep);
            fileEntries->entries = loaded.entries;
            fileEntries->facts = loaded.facts;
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
        m_facts.append(std::move(loaded.facts[i]));
    });
    // Long texts an earlier version kept in the history file move to files
    // of their own, so the next writes stay small.
    bool movedTexts = false;
    for (qsizetype i = before; i < m_entries.size(); ++i) {
        const std::optional<QString>& text = m_entries[i].text;
        if (m_facts[i].textFile || !text || !ClipboardTextFiles::needsFile(*text))
            continue;
        m_facts[i].textFile = writeTextFile(*text);
        movedTexts = movedTexts || m_facts[i].textFile.has_value();
    }
    m_loading = false;
    if (movedTexts)
        save();
    if (m_entries.size() != before)
        Q_EMIT entriesChanged();
    Q_EMIT loadingChanged();
}

JsonFileStore::Snapshot ClipboardStore::snapshot() const {
    return
        [entries = m_entries, facts = m_facts, fileEntries = m_fileEntries](Json::Format format) {
            if (!fileEntries)
                return ClipboardHistoryCodec::write(entries, textFilesOf(facts), format);
            // The read ran before this write, on this thread, but its entries
            // have not reached the main thread yet: write the merge they will
            // make, so the file never loses them.
            History merged = entries;
            FactsList mergedFacts = facts;
            forEachNewcomer(entries, fileEntries->entries, [&](qsizetype i) {
                merged.append(fileEntries->entries[i]);
                mergedFacts.append(fileEntries->facts[i]);
            });
            return ClipboardHistoryCodec::write(merged, textFilesOf(mergedFacts), format);
        };
}

void ClipboardStore::add(ClipboardEntry entry) {
    ClipboardEntryFacts facts = ClipboardEntryFacts::of(entry);
    add(std::move(entry), std::move(facts));
}

void ClipboardStore::add(ClipboardEntry entry, ClipboardEntryFacts facts) {
    qsizetype match = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const ClipboardEntry& existing = m_entries[i];
        if (existing.kind == entry.kind && m_facts[i].sameText(facts) &&
            ClipboardEntry::sameText(existing.imageRelativePath, entry.imageRelativePath)) {
            match = i;
            break;
        }
    }
    if (match >= 0) {
        ClipboardEntry repeated = m_entries.takeAt(match);
        ClipboardEntryFacts known = m_facts.takeAt(match);
        if (known.byteSize == 0)
            known.byteSize = facts.byteSize;
        facts = std::move(known);
        repeated.createdAt = m_clock.now();
        entry = std::move(repeated);
    } else if (entry.text && ClipboardTextFiles::needsFile(*entry.text)) {
        facts.textFile = writeTextFile(*entry.text);
    }
    m_entries.prepend(std::move(entry));
    m_facts.prepend(std::move(facts));
    const QStringList dropped = prune();
    save();
    removeFilesAfterWrite(dropped);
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

QStringList ClipboardStore::prune() {
    qint64 totalBytes = 0;
    for (const ClipboardEntryFacts& facts : std::as_const(m_facts))
        totalBytes += facts.byteSize;
    if (m_entries.size() <= historyLimit && totalBytes <= m_byteBudget)
        return {};
    QList<qsizetype> pinned;
    QList<qsizetype> unpinned;
    qint64 keptBytes = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].pinned) {
            pinned.append(i);
            keptBytes += m_facts[i].byteSize;
        } else {
            unpinned.append(i);
        }
    }
    // The newest unpinned entries that fit both limits; the newest one is
    // kept even alone past the budget, so a large copy is still recorded.
    const qsizetype countRoom =
        std::clamp(historyLimit - pinned.size(), qsizetype(0), unpinned.size());
    qsizetype keptUnpinned = 0;
    while (keptUnpinned < countRoom) {
        const qint64 bytes = m_facts[unpinned[keptUnpinned]].byteSize;
        if (keptUnpinned > 0 && keptBytes + bytes > m_byteBudget)
            break;
        keptBytes += bytes;
        ++keptUnpinned;
    }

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

    QStringList droppedFiles;
    for (qsizetype k = keptUnpinned; k < unpinned.size(); ++k)
        droppedFiles.append(filesOf(m_entries[unpinned[k]], m_facts[unpinned[k]]));
    QList<ClipboardEntry> entries;
    FactsList facts;
    entries.reserve(qsizetype(kept.size()));
    facts.reserve(qsizetype(kept.size()));
    for (const Kept& k : kept) {
        entries.append(std::move(m_entries[k.index]));
        facts.append(std::move(m_facts[k.index]));
    }
    m_entries = std::move(entries);
    m_facts = std::move(facts);
    return droppedFiles;
}

std::optional<QString> ClipboardStore::writeTextFile(const QString& text) const {
    if (m_textsDir.isEmpty())
        return std::nullopt;
    const QString name = ClipboardTextFiles::newTextName();
    const QString path = m_textsDir + u'/' + name;
    // Queued before the history write that names it, so the file is on the
    // disk first; encoded on the writer thread, and tried again with the
    // next write when it fails.
    StorePersistenceQueue::shared().submitFileWrite(path, [path, text] {
        const std::optional<QString> error = AtomicFile::write(path, text.toUtf8());
        if (error)
            qCWarning(lcClipboard).noquote()
                << QStringLiteral("orv: could not save a long clipboard text in %1: %2")
                       .arg(QFileInfo(path).absolutePath(), *error);
        return !error;
    });
    return name;
}

QStringList ClipboardStore::filesOf(const ClipboardEntry& entry,
                                    const ClipboardEntryFacts& facts) const {
    QStringList paths;
    if (std::optional<QString> path =
            ClipboardImageFiles::imagePath(m_imagesDir, entry.imageRelativePath))
        paths.append(std::move(*path));
    if (std::optional<QString> path = ClipboardTextFiles::textPath(m_textsDir, facts.textFile))
        paths.append(std::move(*path));
    return paths;
}

void ClipboardStore::removeFilesAfterWrite(const QStringList& paths) const {
    if (paths.isEmpty())
        return;
    // Posted after the save's own post, so the removal is queued behind the
    // history write that stops naming the files: a kill in between leaves a
    // file no entry names, which the next start removes, never an entry
    // whose file is gone. A file that cannot be removed stays.
    postToMainLoop([paths] {
        StorePersistenceQueue::shared().submit([paths] {
            for (const QString& path : paths)
                QFile::remove(path);
        });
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
    const ClipboardEntryFacts facts = m_facts.takeAt(index);
    save();
    removeFilesAfterWrite(filesOf(removed, facts));
    Q_EMIT entriesChanged();
}

QCoro::Task<std::optional<QString>> ClipboardStore::saveImage(QByteArray png) {
    if (m_imagesDir.isEmpty())
        co_return std::nullopt;
    const QString name = ClipboardImageFiles::newImageName();
    // On the writer thread, behind the start-up read, whose sweep so never
    // meets a file of this run. The rename makes the file whole on disk
    // before any entry names it.
    auto writing = std::make_shared<QPromise<std::optional<QString>>>();
    QFuture<std::optional<QString>> written = writing->future();
    writing->start();
    StorePersistenceQueue::shared().submit(
        [writing, path = QString(m_imagesDir + u'/' + name), png] {
            writing->addResult(AtomicFile::write(path, png));
            writing->finish();
        });
    const std::optional<QString> error = co_await written;
    if (error) {
        qCWarning(lcClipboard).noquote()
            << QStringLiteral("orv: could not save a clipboard image: %1").arg(*error);
        co_return std::nullopt;
    }
    co_return name;
}

QCoro::Task<std::optional<QString>> ClipboardStore::findImage(QByteArray png) {
    // Files of another size cannot match; one whose size is not known yet
    // is looked at.
    QList<QPair<QString, QString>> candidates;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const ClipboardEntry& entry = m_entries[i];
        if (entry.kind != ClipboardEntry::Kind::Image ||
            (m_facts[i].byteSize != 0 && m_facts[i].byteSize != png.size()))
            continue;
        if (std::optional<QString> path =
                ClipboardImageFiles::imagePath(m_imagesDir, entry.imageRelativePath))
            candidates.append({*entry.imageRelativePath, std::move(*path)});
    }
    if (candidates.isEmpty())
        co_return std::nullopt;
    const QPointer<ClipboardStore> self(this);
    QFuture<std::optional<QString>> comparing =
        QtConcurrent::run([candidates, png]() -> std::optional<QString> {
            for (const auto& [name, path] : candidates) {
                QFile file(path);
                if (file.size() != png.size() || !file.open(QIODevice::ReadOnly))
                    continue;
                if (file.readAll() == png)
                    return name;
            }
            return std::nullopt;
        });
    const std::optional<QString> found = co_await comparing;
    // The entry may have gone meanwhile, and its file with it.
    if (!self || !found)
        co_return std::nullopt;
    const bool named = std::any_of(
        self->m_entries.cbegin(), self->m_entries.cend(), [&](const ClipboardEntry& entry) {
            return entry.kind == ClipboardEntry::Kind::Image && entry.imageRelativePath == found;
        });
    co_return named ? found : std::nullopt;
}

QCoro::Task<bool> ClipboardStore::addImage(ClipboardEntry entry, QByteArray png) {
    const QPointer<ClipboardStore> self(this);
    // Both answers come back on the main thread, and the add follows within
    // the same turn: an entry found is still there.
    std::optional<QString> name = co_await findImage(png);
    if (!self)
        co_return false;
    if (!name)
        name = co_await self->saveImage(png);
    if (!self || !name)
        co_return false;
    entry.kind = ClipboardEntry::Kind::Image;
    entry.text.reset();
    entry.imageRelativePath = std::move(name);
    ClipboardEntryFacts facts;
    facts.byteSize = png.size();
    self->add(std::move(entry), std::move(facts));
    co_return true;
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
