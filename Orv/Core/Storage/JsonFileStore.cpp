// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/JsonFileStore.h"

#include "Core/Async/Async.h"
#include "Core/Logging/Logging.h"
#include "Core/Storage/AtomicFile.h"
#include "Core/Storage/StoreFolder.h"
#include "Core/Storage/StorePersistenceQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace Orv {

namespace {

// Every live store, so that termination can flush the ones with a pending write.
std::vector<JsonFileStore*>& liveStores() {
    static std::vector<JsonFileStore*> stores;
    return stores;
}

// Runs on the writer thread. Moves an unreadable file aside first, then
// replaces the file. A failure is logged once per run of failures and reported
// to the queue, which keeps the write for a retry.
bool writeFile(const QString& path, const std::optional<QByteArray>& bytes,
               JsonFileStore::WriteState& state) {
    std::optional<QString> failure;
    if (!bytes) {
        failure = QStringLiteral("orv: could not write %1: a number is not finite").arg(path);
    } else if (state.moveAsideFirst.load()) {
        const AtomicFile::MoveResult moved = AtomicFile::moveAside(path);
        if (moved.error) {
            failure = QStringLiteral("orv: could not read %1 and could not move it aside: %2")
                          .arg(path, *moved.error);
        } else {
            if (!moved.aside.isEmpty())
                qCWarning(lcStore).noquote()
                    << QStringLiteral("orv: could not read %1; moved it to %2")
                           .arg(path, moved.aside);
            state.moveAsideFirst.store(false);
        }
    }
    if (!failure) {
        if (const std::optional<QString> error = AtomicFile::write(path, *bytes))
            failure = QStringLiteral("orv: could not write %1: %2").arg(path, *error);
    }
    if (failure) {
        if (!state.failing)
            qCWarning(lcStore).noquote() << *failure;
        state.failing = true;
        return false;
    }
    if (state.failing)
        qCInfo(lcStore).noquote() << QStringLiteral("orv: wrote %1 again").arg(path);
    state.failing = false;
    return true;
}

// The bytes of the file at `path`: none when it does not exist, and
// `unreadable` set when it exists but cannot be read. Any thread.
std::optional<QByteArray> readBytes(const QString& path, bool& unreadable) {
    unreadable = false;
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    unreadable = true;
    return std::nullopt;
}

// The parsed file at `path`: none when it does not exist, and `unreadable`
// set when it exists but cannot be read or is not JSON. Any thread.
std::optional<QJsonValue> parseFile(const QString& path, bool& unreadable) {
    const std::optional<QByteArray> bytes = readBytes(path, unreadable);
    if (!bytes)
        return std::nullopt;
    std::optional<QJsonValue> json = Json::parse(*bytes);
    unreadable = !json;
    return json;
}

} // namespace

JsonFileStore::JsonFileStore(QStringView defaultFileName, const QString& filePath,
                             Json::Format format, QObject* parent)
    : QObject(parent)
    , m_format(format)
    , m_writeState(std::make_shared<WriteState>()) {
    if (!filePath.isEmpty()) {
        m_filePath = filePath;
    } else if (const std::optional<QString> folder = StoreFolder::ensure()) {
        m_filePath = *folder + u'/' + defaultFileName;
    }
    // On the writer thread: there no write of this process is half done, so
    // every temporary file found is a killed process's.
    if (!m_filePath.isEmpty())
        StorePersistenceQueue::shared().submit(
            [path = m_filePath] { AtomicFile::removeStaleTemporaries(path); });
    liveStores().push_back(this);
}

JsonFileStore::~JsonFileStore() {
    auto& stores = liveStores();
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

void JsonFileStore::save() {
    if (m_pendingWrite || !maySave())
        return;
    setPendingWrite(true);
    postToMainLoop([self = QPointer<JsonFileStore>(this)] {
        if (self)
            self->flushPendingWrite();
    });
}

void JsonFileStore::flushAllAndWait() {
    const std::vector<JsonFileStore*> stores = liveStores();
    for (JsonFileStore* store : stores)
        store->flushPendingWrite();
    // A write that failed earlier gets its last chance.
    StorePersistenceQueue::shared().retryFailed();
    StorePersistenceQueue::shared().waitForQueuedWork();
}

std::optional<QByteArray> JsonFileStore::readFileBytes() {
    bool unreadable = false;
    std::optional<QByteArray> bytes = readBytes(m_filePath, unreadable);
    if (unreadable)
        markUnreadable();
    return bytes;
}

std::optional<QJsonValue> JsonFileStore::parseFileBytes(const QByteArray& bytes) {
    std::optional<QJsonValue> json = Json::parse(bytes);
    if (!json)
        markUnreadable();
    return json;
}

void JsonFileStore::submitRead(std::function<ReadOutcome(FileRead, const QJsonValue&)> handle) {
    StorePersistenceQueue::shared().submit([self = QPointer<JsonFileStore>(this), path = m_filePath,
                                            state = m_writeState, handle = std::move(handle)] {
        bool unreadable = false;
        const std::optional<QJsonValue> json = parseFile(path, unreadable);
        const FileRead read = json         ? FileRead::Parsed
                              : unreadable ? FileRead::Unreadable
                                           : FileRead::Missing;
        ReadOutcome outcome = handle(read, json.value_or(QJsonValue()));
        // Marked here, on the writer thread, so the write queued right behind
        // this read already moves the file aside.
        if (!outcome.accepted)
            state->moveAsideFirst.store(true);
        postToMainLoop([self, run = std::move(outcome.onMainThread)] {
            if (self)
                run();
        });
    });
}

void JsonFileStore::markUnreadable() {
    m_writeState->moveAsideFirst.store(true);
}

void JsonFileStore::flushPendingWrite() {
    if (!m_pendingWrite)
        return;
    // Without a private folder to keep it in, the value lives in memory only.
    if (!m_filePath.isEmpty()) {
        StorePersistenceQueue::shared().submitFileWrite(
            m_filePath,
            [snapshot = snapshot(), path = m_filePath, format = m_format, state = m_writeState] {
                return writeFile(path, snapshot(format), *state);
            });
    }
    setPendingWrite(false);
}

void JsonFileStore::setPendingWrite(bool pending) {
    if (m_pendingWrite == pending)
        return;
    m_pendingWrite = pending;
    Q_EMIT pendingWriteChanged();
}

} // namespace Orv
