// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Storage/Json.h"

#include <QJsonValue>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace Orv {

/// What every persistent store shares: its file in the store folder, the read
/// at creation and the coalesced save.
///
/// The first `save()` of an event-loop turn marks a write pending; when the
/// turn ends, the value as it stands then is copied and handed to the
/// `StorePersistenceQueue`, which encodes it and replaces the file atomically
/// (mode 0600, on the disk before the rename). So every change of a turn
/// reaches the file, in one write per store and turn; a write still waiting
/// when the next turn's arrives is replaced by it. A file that exists but
/// cannot be read or decoded leaves the store at its initial value and is
/// moved aside to a free "NAME.unreadable" name just before the first write
/// would replace it.
///
/// A failed write is logged once ("orv: could not write PATH: ERROR") until a
/// write of the file succeeds again, and tried again with the next write and
/// at quit. At creation the store removes the temporary files a killed
/// process left beside its file. When the store folder is not private to the
/// user, the value is kept in memory only.
///
/// Stores derive from `JsonValueStore`, which holds the value. Main thread only;
/// encoding and writing run on the writer thread.
class JsonFileStore : public QObject {
    Q_OBJECT
    /// A write is marked for the end of the current event-loop turn.
    Q_PROPERTY(bool pendingWrite READ pendingWrite NOTIFY pendingWriteChanged)

public:
    ~JsonFileStore() override;

    /// The file this store reads at creation and writes on every save; empty
    /// when the store folder could not be made private.
    const QString& filePath() const { return m_filePath; }

    /// What a store shares with its queued writes.
    struct WriteState {
        /// The file on disk could not be decoded: move it aside before the
        /// next write replaces it. Only the writer thread clears it.
        std::atomic<bool> moveAsideFirst{false};
        /// The latest write failed (and was logged). Writer thread only.
        bool failing = false;
    };

    /// True from the first `save()` of a turn until its write is queued.
    bool pendingWrite() const { return m_pendingWrite; }

    /// Writes the store's value as it stands at the end of this event-loop
    /// turn; further calls in the same turn add nothing. Call after every change.
    /// Does nothing while `maySave()` says no.
    void save();

    /// Queues the pending write of every store now, and every write that
    /// failed once more, then blocks until the writer thread has run
    /// everything queued: the last step before exit.
    static void flushAllAndWait();

Q_SIGNALS:
    /// `pendingWrite` changed.
    void pendingWriteChanged();

protected:
    /// A copy of the value bound to its encoder, giving the file's bytes in
    /// the given format (nullopt when it cannot be encoded); runs on the
    /// writer thread.
    using Snapshot = std::function<std::optional<QByteArray>(Json::Format)>;

    /// Creates the store folder and picks the file: `filePath`, or
    /// `defaultFileName` in the store folder when `filePath` is empty.
    JsonFileStore(QStringView defaultFileName, const QString& filePath, Json::Format format,
                  QObject* parent);

    /// The file's bytes: nullopt when it does not exist, and also when it
    /// exists but cannot be read, which `markUnreadable` records.
    std::optional<QByteArray> readFileBytes();

    /// `bytes` of the file parsed: nullopt when they are not JSON, which
    /// `markUnreadable` records.
    std::optional<QJsonValue> parseFileBytes(const QByteArray& bytes);

    /// Records that the file on disk holds something this store cannot decode,
    /// so that it is moved aside before it is first overwritten.
    void markUnreadable();

    /// What `readFileQueued` found.
    template <typename Value>
    struct QueuedRead {
        /// The decoded file; nullopt when it is missing or was refused.
        std::optional<Value> value;
        /// The file exists but could not be read, is not JSON or did not decode.
        bool refused = false;
    };

    /// Reads and decodes the file on the writer thread, after every work item
    /// queued before and before every write queued after, for a store too
    /// large to read on the main thread. `decode(json)` answers the value or
    /// nullopt to refuse the file; it runs on the writer thread and must hold
    /// its own copies. A refused file is marked there, so the first write
    /// behind the read moves it aside. `apply(QueuedRead<Value>)` then runs on
    /// the main thread on a later turn, unless the store is gone by then.
    template <typename Value, typename Decode, typename Apply>
    void readFileQueued(Decode decode, Apply apply) {
        submitRead([decode = std::move(decode), apply = std::move(apply)](
                       FileRead state, const QJsonValue& json) -> ReadOutcome {
            QueuedRead<Value> read;
            if (state == FileRead::Parsed)
                read.value = decode(json);
            read.refused =
                state == FileRead::Unreadable || (state == FileRead::Parsed && !read.value);
            const bool accepted = !read.refused;
            return {accepted,
                    [apply, read = std::move(read)]() mutable { apply(std::move(read)); }};
        });
    }

    /// Queues the pending write, if any, at once. `JsonValueStore` calls it
    /// when it is destroyed, while its value still exists.
    void flushPendingWrite();

    /// The current value, copied, with its encoder.
    virtual Snapshot snapshot() const = 0;

    /// Whether `save()` writes now. A store whose file lives in a folder it
    /// must not create says no while that folder is missing: there is
    /// nothing to write into, which is no fault to report or retry.
    virtual bool maySave() const { return true; }

private:
    enum class FileRead { Missing, Unreadable, Parsed };
    struct ReadOutcome {
        /// False marks the file to be moved aside.
        bool accepted;
        /// Run on the main thread while the store exists.
        std::function<void()> onMainThread;
    };
    /// Queues the read of `readFileQueued`: `handle` gets the parsed file on
    /// the writer thread.
    void submitRead(std::function<ReadOutcome(FileRead, const QJsonValue&)> handle);

    void setPendingWrite(bool pending);

    QString m_filePath;
    Json::Format m_format;
    bool m_pendingWrite = false;
    // Shared with queued writes.
    std::shared_ptr<WriteState> m_writeState;
};

} // namespace Orv
