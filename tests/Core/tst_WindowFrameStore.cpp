// SPDX-License-Identifier: GPL-3.0-or-later
// Window frames kept by name in "window-frames.json", read back by a second
// store as the next run would.

#include "Core/Settings/WindowFrameStore.h"
#include "Core/Storage/StoreFolder.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "StoreFiles.h"

#include <QDir>
#include <QFile>

#include <limits>

using namespace Qt::StringLiterals;
using Orv::WindowFrameStore;
using Orv::Testing::finishTurnAndWrites;
using Orv::Testing::readFileBytes;
using Orv::Testing::writeFileBytes;

namespace {

// Checks that a frame set under a name in one WindowFrameStore is found by a store constructed
// later, that unusable rectangles are refused, and that a file the store rejects is moved aside
// with its bytes intact. The tests share framesPath, so they see the same file the store does.
// Each test function and data row runs in its own StoreTestEnvironment, made in init and dropped
// in cleanup. Calls to finishTurnAndWrites stand between setting a frame and looking at the disk
// or opening a second store.
const QString onboarding = u"OrvOnboardingWindow"_s;

QString framesPath() {
    return Orv::StoreFolder::filePath(u"window-frames.json");
}

} // namespace

class WindowFrameStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    // A frame kept in one run is there in the next; another name keeps its
    // own; keeping the same frame again writes nothing.
    void framesComeBackByName() {
        {
            // This store lives in its own scope, so it is gone before `next` is opened and the
            // frames can only come back through the file.
            WindowFrameStore store;
            QVERIFY(!store.frame(onboarding));
            store.setFrame(onboarding, QRectF(280, 110.5, 720, 580));
            // A negative x is a usable position: only the size has to be positive.
            store.setFrame(u"Other"_s, QRectF(-1280, 0, 300, 200));
            finishTurnAndWrites();
            QVERIFY(QFile::exists(framesPath()));
            // Deleting the file makes a needless write visible: had the same frame been written
            // again, the file would be back.
            QVERIFY(QFile::remove(framesPath()));
            store.setFrame(onboarding, QRectF(280, 110.5, 720, 580));
            finishTurnAndWrites();
            QVERIFY(!QFile::exists(framesPath()));
            // Set right before the store is destroyed, so this also checks that a change still
            // pending at that moment reaches the file.
            store.setFrame(onboarding, QRectF(300, 120, 720, 580));
        }
        finishTurnAndWrites();
        WindowFrameStore next;
        QCOMPARE(next.frame(onboarding), std::optional(QRectF(300, 120, 720, 580)));
        QCOMPARE(next.frame(u"Other"_s), std::optional(QRectF(-1280, 0, 300, 200)));
    }

    // What is not a usable frame is never kept.
    void unusableFramesAreNotKept_data() {
        QTest::addColumn<QRectF>("frame");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("empty") << QRectF(10, 10, 0, 580);
        QTest::newRow("negative height") << QRectF(10, 10, 720, -1);
        // Here and in the next row the size is a good 720 by 580 and only the position is bad, so
        // checking the size alone would not be enough.
        QTest::newRow("not a number") << QRectF(nan, 10, 720, 580);
        QTest::newRow("infinite") << QRectF(10, infinity, 720, 580);
    }
    void unusableFramesAreNotKept() {
        QFETCH(QRectF, frame);
        WindowFrameStore store;
        store.setFrame(onboarding, frame);
        QVERIFY(!store.frame(onboarding));
    }

    // A file the store cannot read counts as empty and is moved aside
    // before the first write replaces it.
    void anUnreadableFileIsSetAside_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{\"OrvOnboardingWindow\": ");
        QTest::newRow("a list") << QByteArray("[1, 2, 3, 4]");
        QTest::newRow("a frame without its height")
            << QByteArray(R"({"OrvOnboardingWindow": {"x": 1, "y": 2, "width": 3}})");
        QTest::newRow("a number as text")
            << QByteArray(R"({"A": {"x": "1", "y": 2, "width": 3, "height": 4}})");
        // One bad entry condemns the whole file, even under a name the test never sets.
        QTest::newRow("an empty frame")
            << QByteArray(R"({"A": {"x": 1, "y": 2, "width": 0, "height": 4}})");
    }
    void anUnreadableFileIsSetAside() {
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(QFileInfo(framesPath()).absolutePath()));
        QVERIFY(writeFileBytes(framesPath(), bytes));
        // Capturing starts before the store exists, so a message is caught whether it comes from
        // the constructor, a read or a write.
        Orv::Testing::LogCapture log;
        WindowFrameStore store;
        QVERIFY(!store.frame(onboarding));
        QVERIFY(!store.frame(u"A"_s));
        store.setFrame(onboarding, QRectF(0, 0, 720, 580));
        finishTurnAndWrites();
        QCOMPARE(readFileBytes(framesPath() + u".unreadable"_s), bytes);
        QCOMPARE(log.lines(), QStringList(u"orv: could not read "_s + framesPath() +
                                          u"; moved it to "_s + framesPath() + u".unreadable"_s));
        WindowFrameStore next;
        QCOMPARE(next.frame(onboarding), std::optional(QRectF(0, 0, 720, 580)));
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
};

ORV_TEST_MAIN(WindowFrameStoreTest)
#include "tst_WindowFrameStore.moc"
