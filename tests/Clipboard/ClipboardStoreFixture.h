// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A clipboard store filled by the test, in a private store folder, with the
// fakes its commands use.

#include "Clipboard/History/ClipboardStore.h"
#include "History/ClipboardFixtures.h"
#include "Platform/fake/FakeClock.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace Orv::Testing {

/// `count` text entries "entry 0" (the newest) to "entry count-1", a minute
/// apart, before `newest`.
inline QList<ClipboardEntry> numberedTexts(int count, const QDateTime& newest) {
    QList<ClipboardEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.append(textEntry(QStringLiteral("entry %1").arg(i), newest.addSecs(-60 * i)));
    return entries;
}

/// A store in the test's store folder, its file read, holding what the test
/// adds.
struct ClipboardStoreFixture {
    FakeClock clock;
    std::unique_ptr<ClipboardStore> owner = std::make_unique<ClipboardStore>(clock);
    ClipboardStore& store = *owner;

    ClipboardStoreFixture() {
        if (!QTest::qWaitFor([this] { return !store.isLoading(); }, 5000))
            qFatal("the clipboard history did not load");
    }

    ~ClipboardStoreFixture() {
        // Image reads still running resume on the main thread.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    /// Adds `entries` so that the store lists them in this order.
    void fill(const QList<ClipboardEntry>& entries) {
        for (auto it = entries.crbegin(); it != entries.crend(); ++it)
            store.add(*it);
    }

    /// Writes `png` as an image file of the store and answers an entry for it.
    ClipboardEntry storedImage(const QByteArray& png, const QDateTime& createdAt) {
        const std::optional<QString> name = QCoro::waitFor(store.saveImage(png));
        if (!name)
            qFatal("cannot write a clipboard image");
        return imageEntry(*name, createdAt);
    }
};

} // namespace Orv::Testing
