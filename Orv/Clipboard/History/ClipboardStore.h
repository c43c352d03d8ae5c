// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clipboard/History/ClipboardEntry.h"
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
/// with "clipboard.json" and the PNG files of "clipboard-images" in the store
/// folder.
///
/// Repeated copies fold into one entry, pinned entries stay, and the history
/// keeps at most `historyLimit` unpinned entries beside the pinned ones.
/// Image entries get small thumbnails, made off the main thread and cached.
///
/// The file is read at construction on the store writer thread, ahead of
/// every write: captures made meanwhile stay in front of the file's entries,
/// and a write queued before the read is applied already holds both. A file
/// that does not decode is moved aside before it is replaced. Every change
/// is saved at the end of its event-loop turn, as every store's.
///
/// Image names come from an editable file: only a bare "<UUID>.png" name is
/// ever read or removed in the image folder.
///
/// Main thread only; file work runs on the writer thread and the thread pool.
class ClipboardStore final : public JsonFileStore {
    Q_OBJECT
    /// The history file is still being read.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    /// More unpinned entries than this are pruned.
    static constexpr qsizetype historyLimit = 1000;
    /// A thumbnail's longer side, in pixels.
    static constexpr int thumbnailPixelSize = 96;
    /// The thumbnail cache's limits: images, and bytes at four a pixel.
    static constexpr qsizetype thumbnailCacheCountLimit = 128;
    static constexpr qint64 thumbnailCacheCostLimit = 16'777'216;
    static constexpr QStringView historyFileName = u"clipboard.json";
    static constexpr QStringView imageFolderName = u"clipboard-images";

    /// Starts the read of `filePath` ("clipboard.json" in the store folder when
    /// empty). The image folder is "clipboard-images" in the store folder,
    /// whatever `filePath` is; it is made private (mode 0700), and refused,
    /// keeping no images, when it is a symbolic link or another user's.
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

    /// Records a captured entry at the front. A copy of an existing entry
    /// (same kind, text and image name) folds into it instead: that entry
    /// moves to the front with the capture's time and keeps its id and pin.
    /// Then prunes and saves; an image entry's thumbnail is made ahead.
    void add(ClipboardEntry entry);

    /// Flips the pin of the entry with `id` in place and saves; an unknown
    /// id changes and writes nothing.
    void togglePin(const QUuid& id);

    /// Removes the entry with `id`, and its image file, and saves; an
    /// unknown id changes and writes nothing.
    void deleteEntry(const QUuid& id);

    /// Writes `png` as a new file of the image folder (mode 0600, replaced
    /// atomically, on a worker thread) and answers its name; none when it
    /// cannot be written.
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

    void load();
    void applyLoaded(LoadedHistory loaded);
    void insertAtFront(ClipboardEntry entry, std::optional<QString> foldText);
    void prune();
    void removeImageFiles(const QList<ClipboardEntry>& entries) const;
    qsizetype indexOf(const QUuid& id) const;

    Clock& m_clock;
    QList<ClipboardEntry> m_entries;
    // Each entry's text in normalization form C, at the same index: repeated
    // copies are found without normalizing long texts again.
    QList<std::optional<QString>> m_foldTexts;
    QString m_imagesDir;
    ClipboardThumbnailCache m_imageCache;
    bool m_loading = true;
    // The file's entries as the writer thread read them, while the read is
    // not yet applied: writes queued meanwhile merge them in.
    std::shared_ptr<FileEntries> m_fileEntries;
};

} // namespace Orv
