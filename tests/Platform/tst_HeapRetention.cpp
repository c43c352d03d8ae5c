// SPDX-License-Identifier: GPL-3.0-or-later
// What a worker thread frees goes back to the system, as a store's parse on
// its worker leaves it: in this test's own process, read from /proc. glibc's
// allocator only; the address sanitizer brings its own.

#include "OrvTest.h"
#include "Platform/linux/HeapRetention.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace Orv;

namespace {

constexpr qint64 mebibyte = 1024 * 1024;

// The process's resident anonymous memory, in bytes.
qint64 residentAnonymous() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Blocks written to, so their pages are resident.
std::vector<void*> allocateTouched(qint64 size, int count) {
    std::vector<void*> blocks;
    for (int index = 0; index < count; ++index) {
        void* block = std::malloc(size_t(size));
        std::memset(block, 1, size_t(size));
        blocks.push_back(block);
    }
    return blocks;
}

} // namespace

class HeapRetentionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
        QSKIP("glibc's allocator is not the one in use");
#endif
        limitHeapRetention();
    }

    // A worker first frees one large block (a parsed calendar's list): by
    // default that makes glibc keep far more at the end of the worker's
    // arena, and serve blocks up to the large one's size from there. Then
    // it allocates `count` blocks of `size` and frees them all: their pages
    // are given back, not kept for the thread's next allocations.
    void aWorkersFreedBlocksLeaveAfterALargeOne_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("count");
        QTest::newRow("small blocks: the arena's free end") << qint64(32 * 1024) << 384;
        QTest::newRow("a block of megabytes") << 4 * mebibyte << 3;
    }
    void aWorkersFreedBlocksLeaveAfterALargeOne() {
        QFETCH(qint64, size);
        QFETCH(int, count);
        qint64 before = 0;
        qint64 allocated = 0;
        qint64 after = 0;
        std::thread worker([&] {
            std::free(allocateTouched(8 * mebibyte, 1).front());
            before = residentAnonymous();
            std::vector<void*> blocks = allocateTouched(size, count);
            allocated = residentAnonymous();
            // Last first, as a list's items are destroyed.
            for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
                std::free(*block);
            after = residentAnonymous();
        });
        worker.join();
        QVERIFY2(allocated - before >= size * count * 3 / 4,
                 qPrintable(QStringLiteral("%1 MiB resident while allocated")
                                .arg(double(allocated - before) / double(mebibyte))));
        QVERIFY2(after - before < 2 * mebibyte,
                 qPrintable(QStringLiteral("%1 MiB still resident after the frees")
                                .arg(double(after - before) / double(mebibyte))));
    }
};

ORV_TEST_MAIN(HeapRetentionTest)
#include "tst_HeapRetention.moc"
