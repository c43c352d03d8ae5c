// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/JsonFileStore.h"

#include "Core/Async/Async.h"
#include "Core/Logging/Logging.h"
#include "Core/Storage/StoreFolder.h"
#include "Core/Storage/StorePersistenceQueue.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Orv {

namespace {

// Every live store, so that termination can flush the ones with a pending write.
std::vector<JsonFileStore*>& liveStores() {
    static std::vector<JsonFileStore*> stores;
    return stores;
}

// Moves a file this store could not read out of the way of its first write.
// False when the file is still in the way.
bool moveAside(const QString& path) {
    if (!QFileInfo::exists(path))
        return true;
    const QString aside = path + QStringLiteral(".unreadable");
    // rename(2) rather than QFile::rename: it replaces an older aside file
    // atomically instead of failing.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) !=
        0) {
        qCWarning(lcStore).noquote()
            << (QStringLiteral("orv: could not read %1 and could not move it aside; "
                               "leaving it unchanged")
                    .arg(path));
        return false;
    }
    qCWarning(lcStore).noquote()
        << (QStringLiteral("orv: could not read %1; moved it to %2").arg(path, aside));
    return true;
}

// Runs on the writer thread. Failures are dropped: the value stays in memory
// and the next save tries again.
void writeFile(const QString& path, const QByteArray& bytes, std::atomic<bool>& moveAsideFirst) {
    if (moveAsideFirst.load()) {
        if (!moveAside(path))
            return;
        moveAsideFirst.store(false);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace

JsonFileStore::JsonFileStore(QStringView defaultFileName, const QString& filePath,
                             Json::Format format, QObject* parent)
    : QObject(parent)
    , m_format(format)
    , m_moveAsideBeforeWrite(std::make_shared<std::atomic<bool>>(false)) {
    const QString defaultPath = StoreFolder::filePath(defaultFileName);
    m_filePath = filePath.isEmpty() ? defaultPath : filePath;
    liveStores().push_back(this);
}

JsonFileStore::~JsonFileStore() {
    auto& stores = liveStores();
    stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

void JsonFileStore::save() {
    if (m_pendingWrite)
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
    StorePersistenceQueue::shared().waitForQueuedWork();
}

std::optional<QJsonValue> JsonFileStore::readFile() {
    QFile file(m_filePath);
    if (!file.exists())
        return std::nullopt;
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error == QJsonParseError::NoError) {
            if (document.isObject())
                return document.object();
            if (document.isArray())
                return document.array();
        }
    }
    markUnreadable();
    return std::nullopt;
}

void JsonFileStore::markUnreadable() {
    m_moveAsideBeforeWrite->store(true);
}

void JsonFileStore::flushPendingWrite() {
    if (!m_pendingWrite)
        return;
    StorePersistenceQueue::shared().submit([snapshot = snapshot(), path = m_filePath,
                                            format = m_format,
                                            moveAsideFirst = m_moveAsideBeforeWrite] {
        if (const std::optional<QByteArray> bytes = Json::encode(snapshot(), format))
            writeFile(path, *bytes, *moveAsideFirst);
    });
    setPendingWrite(false);
}

void JsonFileStore::setPendingWrite(bool pending) {
    if (m_pendingWrite == pending)
        return;
    m_pendingWrite = pending;
    Q_EMIT pendingWriteChanged();
}

} // namespace Orv
