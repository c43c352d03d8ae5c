// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clipboard/History/ClipboardEntry.h"
#include "Clipboard/History/ClipboardEntryFacts.h"
#include "Clipboard/History/ClipboardHistoryCodec.h"
#include "Clipboard/History/ClipboardThumbnailCache.h"
#include "Core/Storage/JsonFileStore.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QStringView>

#include <memory>
#include <optional>

namespace Orv {

class Clock;

/// The clipboard history: the entries, newest capture first, kept in step
/// with "clipboard.json", the PNG files of "clipboard-images" and the long
/// texts of "clipboard-texts" in the store folder.
///
/// Repeated copies fold into one entry (an image by its bytes), pinned
/// entries stay, and the history keeps at most `historyLimit` unpinned
/// entries beside the pinned ones, within `historyByteBudget` bytes on disk:
/// the oldest unpinned entries go first, though never the newest one. Image
/// entries get small thumbnails, made off the main thread and cached.
///
/// The file is read at construction on the store writer thread, ahead of
/// every write: captures made meanwhile stay in front of the file's entries,
/// and a write queued before the read is applied already holds both. A file
/// that does not decode is moved aside before it is replaced. Every change
/// is saved at the end of its event-loop turn, as every store's. A text too
/// long for the history file is written once to a file of its own, before
/// the history that names it; a file is removed only after the history that
/// no longer names it. So a kill leaves at most a file no entry names, which
/// the start-up read removes, with the temporary files of unfinished writes.
///
/// Names come from an editable file: only a bare "<UUID>.png" or
/// "<UUID>.txt" name is ever read or removed in the folders.
///
/// Main thread only; file work runs on the writer thread and the thread pool.
class ClipboardStore final : public JsonFileStore {
    Q_OBJECT
    /// The history file is still being read.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    /// More unpinned entries than this are pruned.
    static constexpr qsizetype historyLimit = 1000;
    /// The bytes the entries may take on disk, texts in UTF-8 and image
    /// files, pinned ones included; past it the oldest unpinned are pruned.
    static constexpr qint64 historyByteBudget = qint64(128) << 20;
    /// A thumbnail's longer side, in pixels.
    static constexpr int thumbnailPixelSize = 96;
    /// The thumbnail cache's limits: images, and bytes at four a pixel.
    static constexpr qsizetype thumbnailCacheCountLimit = 128;
    static constexpr qint64 thumbnailCacheCostLimit = 16'777'216;
    static constexpr QStringView historyFileName = u"clipboard.json";
    static constexpr QStringView imageFolderName = u"clipboard-images";
    static constexpr QStringView textFolderName = u"clipboard-texts";

    /// Starts the read of `filePath` ("clipboard.json" in the store folder when
    /// empty). The image and text folders are in the store folder, whatever
    /// `filePath` is; they are made private (mode 0700), and refused, keeping
    /// no images or text files, when a symbolic link or another user's. Only
    /// the store folder's own history clears files no entry names.
    /// `clock` stamps repeated copies and must outlive the store.
    explicit ClipboardStore(Clock& clock, const QString& filePath = {}, QObject* parent = nullptr);
    ~ClipboardStore() override;

    /// The history, in list order.
    const QList<ClipboardEntry>& entries() const { return m_entries; }

    /// The entry with `id`; none when the history holds none.
    std::optional<ClipboardEntry> entry(const QUuid& id) const;

    /// True until the entries read from the file are merged in.
    bool isLoading() const { return m_loading; }

    /// The image folder; empty when it could not be made private.
    const QString& imagesDir() const { return m_imagesDir; }

    /// The folder of long texts; empty when it could not be made private
    /// (long texts then stay in the history file).
    const QString& textsDir() const { return m_textsDir; }

    /// The budget the prune keeps to; `historyByteBudget` unless set (tests
    /// set a small one). It applies from the next change.
    qint64 byteBudget() const { return m_byteBudget; }
    void setByteBudget(qint64 bytes) { m_byteBudget = bytes; }

    /// Records a captured entry at the front. A copy of an existing entry
    /// (same kind, text and image name) folds into it instead: that entry
    /// moves to the front with the capture's time and keeps its id and pin.
    /// Then prunes and saves; an image entry's thumbnail is made ahead.
    /// Reads the whole text: a capture passes facts made off the main thread.
    void add(ClipboardEntry entry);
    /// The same with `entry`'s facts (`ClipboardEntryFacts::of`) made already.
    void add(ClipboardEntry entry, ClipboardEntryFacts facts);

    /// Records `entry` as the image `png`: when an image entry's file holds
    /// the same bytes, that entry folds in as `add` folds a repeated copy;
    /// else `png` is saved as a new file first. False, recording nothing,
    /// when the file cannot be written or the store went meanwhile.
    QCoro::Task<bool> addImage(ClipboardEntry entry, QByteArray png);

    /// Flips the pin of the entry with `id` in place and saves; an unknown
    /// id changes and writes nothing.
    void togglePin(const QUuid& id);

    /// Removes the entry with `id`, and its image file, and saves; an
    /// unknown id changes and writes nothing.
    void deleteEntry(const QUuid& id);

    /// Writes `png` as a new file of the image folder (mode 0600, replaced
    /// atomically, on the writer thread, after the start-up read) and answers
    /// its name; none when it cannot be written.
    QCoro::Task<std::optional<QString>> saveImage(QByteArray png);

    /// The cached thumbnail of the image named `imageRelativePath`, without
    /// waiting; none when it is not cached.
    std::optional<QImage> cachedImage(const QString& imageRelativePath);

    /// The entry's thumbnail (at most `thumbnailPixelSize` on its longer
    /// side): from the cache, or made on a worker thread and cached. A null
    /// image, caching nothing, when the entry names no image or its file
    /// cannot be read.
    QCoro::Task<QImage> image(ClipboardEntry entry);

    /// The entry's whole image, read from its file on a worker thread each
    /// time and not cached; a null image when it names none or the file
    /// cannot be read.
    QCoro::Task<QImage> loadFullImage(ClipboardEntry entry);

    /// The entry's image file as it is, PNG bytes read on a worker thread;
    /// none when it names no image or the file is gone, too large or no PNG.
    QCoro::Task<std::optional<QByteArray>> loadImagePng(ClipboardEntry entry);

    /// Whether a thumbnail is cached under `imageRelativePath`, for tests.
    bool isImageCached(const QString& imageRelativePath) const;

Q_SIGNALS:
    /// `entries` changed.
    void entriesChanged();
    /// `loading` changed.
    void loadingChanged();

protected:
    Snapshot snapshot() const override;

private:
    struct LoadedHistory;
    struct FileEntries;

    static LoadedHistory readStored(ClipboardHistoryCodec::Stored stored, const QString& imagesDir,
                                    const QString& textsDir, bool sweep);
    void load();
    void applyLoaded(LoadedHistory loaded);
    QStringList prune();
    std::optional<QString> writeTextFile(const QString& text) const;
    QStringList filesOf(const ClipboardEntry& entry, const ClipboardEntryFacts& facts) const;
    void removeFilesAfterWrite(const QStringList& paths) const;
    QCoro::Task<std::optional<QString>> findImage(QByteArray png);
    qsizetype indexOf(const QUuid& id) const;

    Clock& m_clock;
    QList<ClipboardEntry> m_entries;
    // What is kept beside each entry, at the same index.
    QList<ClipboardEntryFacts> m_facts;
    QString m_imagesDir;
    QString m_textsDir;
    qint64 m_byteBudget = historyByteBudget;
    // Whether the start-up read clears the folders: only for the history
    // that lives beside them.
    bool m_sweepsFolders = false;
    ClipboardThumbnailCache m_imageCache;
    bool m_loading = true;
    // The file's entries as the writer thread read them, while the read is
    // not yet applied: writes queued meanwhile merge them in.
    std::shared_ptr<FileEntries> m_fileEntries;
};

} // namespace Orv
