// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers for tests of the persistent stores.

#include "Core/Storage/StorePersistenceQueue.h"
#include "EventLoop.h"
#include "TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace Orv::Testing {

/// Ends the current event-loop turn, so that pending saves queue their
/// writes, then waits until the writer thread has written them.
inline void finishTurnAndWrites() {
    runPostedEvents();
    StorePersistenceQueue::shared().waitForQueuedWork();
}

/// A `TestEnvironment` for tests that use stores: before its folders go, it
/// lets every pending save reach the writer thread and waits for the writes,
/// so that none of them lands in, or fails on, another test's folders.
class StoreTestEnvironment : public TestEnvironment {
public:
    StoreTestEnvironment() = default;
    ~StoreTestEnvironment() { finishTurnAndWrites(); }
};

/// The whole file, or an empty array when it cannot be read.
inline QByteArray readFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Replaces the file with `bytes`; false when it cannot be written.
inline bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace Orv::Testing
