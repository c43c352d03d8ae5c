// SPDX-License-Identifier: GPL-3.0-or-later
// Copies of other programs (the orv-clipboard-owner fixture) recorded in the
// history through the real clipboard reader on the Xvfb display, with the
// system clock's ticks.

#include "../History/ClipboardFixtures.h"
#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Monitor/ClipboardMonitor.h"
#include "ClipboardOwnerProcess.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/linux/LinuxClipboard.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThreadPool>

#include <memory>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int captureWaitMs = 20'000;

/// A `side` × `side` PNG of noise, stored uncompressed: 4 bytes a pixel.
QByteArray noisyPng(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    QRandomGenerator generator(56);
    for (int y = 0; y < side; ++y)
        generator.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), side);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

} // namespace

class ClipboardCaptureX11Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == "xcb"_L1,
                 "needs the X11 display of scripts/test.sh");
    }
    void init() {
        m_environment = std::make_unique<StoreTestEnvironment>();
        m_clipboard = std::make_unique<LinuxClipboard>();
        QVERIFY(m_clipboard->watchesChanges());
        m_store = std::make_unique<ClipboardStore>(Clock::system());
        QTRY_VERIFY(!m_store->isLoading());
        m_monitor = std::make_unique<ClipboardMonitor>(*m_store, *m_clipboard, Clock::system());
        m_monitor->start();
    }
    void cleanup() {
        m_owner.stop();
        m_monitor.reset();
        QThreadPool::globalInstance()->waitForDone();
        m_store.reset();
        m_clipboard.reset();
        m_environment.reset();
    }

    void images_areStoredAsPng_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("keptAsIs");
        QTest::newRow("a PNG, byte for byte")
            << u"image/png"_s << encodedImage({120, 80}, "png") << QStringList{} << true;
        QTest::newRow("a JPEG, as PNG")
            << u"image/jpeg"_s << encodedImage({120, 80}, "jpeg") << QStringList{} << false;
        QTest::newRow("a 20 MB PNG by INCR") << u"image/png"_s << noisyPng(2300)
                                             << QStringList{u"--incr-chunk"_s, u"262144"_s} << true;
    }
    void images_areStoredAsPng() {
        QFETCH(QString, target);
        QFETCH(QByteArray, offered);
        QFETCH(QStringList, options);
        QFETCH(bool, keptAsIs);
        QVERIFY(m_owner.start(options, {{target, offered}, {u"UTF8_STRING"_s, "caption"}}));
        QTRY_COMPARE_WITH_TIMEOUT(m_store->entries().size(), 1, captureWaitMs);
        const ClipboardEntry& entry = m_store->entries().constFirst();
        QCOMPARE(entry.kind, ClipboardEntry::Kind::Image);
        const QByteArray stored =
            readFileBytes(m_store->imagesDir() + u'/' + *entry.imageRelativePath);
        if (keptAsIs)
            QCOMPARE(stored, offered);
        else
            QCOMPARE(QImage::fromData(stored, "PNG").size(), QImage::fromData(offered).size());
    }

    // A password manager's copy, and a hung owner's, leave no trace: the
    // next copy is the only one recorded.
    void secretAndHungCopies_leaveNoTrace_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<ClipboardOwnerProcess::Offer>>("offers");
        QTest::newRow("the hint \"secret\"")
            << QStringList{}
            << QList<ClipboardOwnerProcess::Offer>{{u"image/png"_s, encodedImage({8, 8}, "png")},
                                                   {u"UTF8_STRING"_s, "hunter2"},
                                                   {u"x-kde-passwordManagerHint"_s, "secret"}};
        QTest::newRow("a hung owner")
            << QStringList{u"--hang"_s}
            << QList<ClipboardOwnerProcess::Offer>{{u"UTF8_STRING"_s, "hunter2"}};
    }
    void secretAndHungCopies_leaveNoTrace() {
        QFETCH(QStringList, options);
        QFETCH(QList<ClipboardOwnerProcess::Offer>, offers);
        LogCapture log;
        QSignalSpy captured(m_monitor.get(), &ClipboardMonitor::captureFinished);
        QVERIFY(m_owner.start(options, offers));
        QVERIFY(captured.wait(captureWaitMs));
        QVERIFY(m_owner.start({}, {{u"UTF8_STRING"_s, "next copy"}}));
        QTRY_COMPARE_WITH_TIMEOUT(m_store->entries().size(), 1, captureWaitMs);
        QCOMPARE(m_store->entries().constFirst().text, u"next copy"_s);

        JsonFileStore::flushAllAndWait();
        const QByteArray history =
            readFileBytes(QFileInfo(m_store->imagesDir()).dir().filePath(u"clipboard.json"_s));
        QVERIFY(history.contains("next copy"));
        QVERIFY(!history.contains("hunter2"));
        QCOMPARE(QDir(m_store->imagesDir()).entryList(QDir::Files), QStringList{});
        for (const QString& line : log.lines())
            QVERIFY(!line.contains(u"hunter2"_s));
    }

private:
    std::unique_ptr<StoreTestEnvironment> m_environment;
    std::unique_ptr<LinuxClipboard> m_clipboard;
    std::unique_ptr<ClipboardStore> m_store;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    ClipboardOwnerProcess m_owner;
};

ORV_GUI_TEST_MAIN(ClipboardCaptureX11Test)
#include "tst_ClipboardCaptureX11.moc"
