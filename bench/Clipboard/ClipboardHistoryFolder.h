// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A store folder for a clipboard benchmark, and waits on its store.

#include "Clipboard/History/ClipboardHistoryCodec.h"
#include "Clipboard/History/ClipboardStore.h"
#include "Core/Storage/AtomicFile.h"
#include "Core/Storage/StorePersistenceQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Orv::Bench {

/// A store folder of its own holding `history` as "clipboard.json";
/// `XDG_DATA_HOME` points at it while it lives.
class ClipboardHistoryFolder {
public:
    explicit ClipboardHistoryFolder(const ClipboardHistoryCodec::History& history) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.path()));
        QDir().mkpath(m_root.path() + QStringLiteral("/orv"));
        const auto bytes = ClipboardHistoryCodec::write(history, Json::Format::Pretty);
        AtomicFile::write(m_root.path() + QStringLiteral("/orv/clipboard.json"), *bytes);
    }
    ~ClipboardHistoryFolder() { qunsetenv("XDG_DATA_HOME"); }
    ClipboardHistoryFolder(const ClipboardHistoryFolder&) = delete;
    ClipboardHistoryFolder& operator=(const ClipboardHistoryFolder&) = delete;

private:
    QTemporaryDir m_root;
};

/// Turns the event loop until `store` has read its file, for 30 s at most.
inline bool waitForClipboardLoad(const ClipboardStore& store) {
    QDeadlineTimer deadline(30000);
    while (store.isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !store.isLoading();
}

/// Lets the store's pending save and its queued file work run, untimed.
inline void settleClipboardStore() {
    QCoreApplication::processEvents();
    StorePersistenceQueue::shared().waitForQueuedWork();
    QCoreApplication::processEvents();
}

} // namespace Orv::Bench
