// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard monitor over the fake clipboard and clock: the baseline, the
// checks a change schedules, one capture at a time, and the capture order
// (markers, image, files, text).

#include "../History/ClipboardFixtures.h"
#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Monitor/ClipboardMonitor.h"
#include "EventLoop.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"

#include <QDir>
#include <QImage>
#include <QThreadPool>

#include <memory>

using Orv::ClipboardEntry;
using Orv::ClipboardMonitor;
using Orv::ClipboardStore;
using Orv::FakeClipboard;
using Orv::FakeClock;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;
using Offers = QList<FakeClipboard::Offer>;
using Kind = ClipboardEntry::Kind;

namespace {

/// What an entry says, for comparing lists: its kind and text.
using Recorded = QList<QPair<Kind, QString>>;

Recorded recorded(const ClipboardStore& store) {
    Recorded entries;
    for (const ClipboardEntry& entry : store.entries())
        entries.append({entry.kind, entry.text.value_or(QString())});
    return entries;
}

FakeClipboard::Offer utf8(const QString& text) {
    return {u"UTF8_STRING"_s, text.toUtf8()};
}

/// A small JPEG whose frame header claims 65,000 × 65,000 pixels.
QByteArray jpegClaimingAHugePicture() {
    QByteArray jpeg = encodedImage({8, 8}, "jpeg");
    // The baseline frame marker, then length (2), precision (1), height, width.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    for (const qsizetype at : {frame + 5, frame + 7}) {
        jpeg[at] = char(0xfd);
        jpeg[at + 1] = char(0xe8);
    }
    return jpeg;
}

} // namespace

Q_DECLARE_METATYPE(Offers)
Q_DECLARE_METATYPE(Recorded)

class ClipboardMonitorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_environment = std::make_unique<StoreTestEnvironment>();
        m_clock = std::make_unique<FakeClock>();
        m_clipboard = std::make_unique<FakeClipboard>();
        m_store = std::make_unique<ClipboardStore>(*m_clock);
        // The store's start-up read of the (missing) file.
        QTRY_VERIFY(!m_store->isLoading());
    }
    void cleanup() {
        m_monitor.reset();
        QThreadPool::globalInstance()->waitForDone();
        runPostedEvents();
        m_store.reset();
        m_environment.reset();
        m_clipboard.reset();
        m_clock.reset();
    }

    // One copy each, read by one check; the entries in store order.
    void capture_data() {
        QTest::addColumn<Offers>("offers");
        QTest::addColumn<Recorded>("expected");
        const QString link = u"https://host/docs/a?x=1"_s;
        QTest::newRow("text") << Offers{utf8(u"hello"_s)} << Recorded{{Kind::Text, u"hello"_s}};
        QTest::newRow("surrounding spaces are kept")
            << Offers{utf8(u"  word \n"_s)} << Recorded{{Kind::Text, u"  word \n"_s}};
        QTest::newRow("white space only") << Offers{utf8(u" \n\t\u2028 "_s)} << Recorded{};
        for (const QLatin1StringView marker : ClipboardMonitor::markerTargets)
            QTest::addRow("marker %s", marker.data())
                << Offers{utf8(u"password"_s), {marker, QByteArray()}} << Recorded{};
        QTest::newRow("hint secret")
            << Offers{utf8(u"password"_s), {u"x-kde-passwordManagerHint"_s, "secret"}}
            << Recorded{};
        QTest::newRow("hint another value")
            << Offers{utf8(u"visible"_s), {u"x-kde-passwordManagerHint"_s, "public"}}
            << Recorded{{Kind::Text, u"visible"_s}};
        QTest::newRow("hint that cannot be read")
            << Offers{utf8(u"password"_s), {u"x-kde-passwordManagerHint"_s, std::nullopt}}
            << Recorded{};
        QTest::newRow("three file URIs, the last first")
            << Offers{{u"text/uri-list"_s,
                       "# copied\r\nfile:///home/u/a.txt\r\nfile:///home/u/b%20c.txt\r\n"
                       "file://localhost/home/u/d\r\n"},
                      utf8(u"a.txt b c.txt d"_s)}
            << Recorded{{Kind::FileURL, u"/home/u/d"_s},
                        {Kind::FileURL, u"/home/u/b c.txt"_s},
                        {Kind::FileURL, u"/home/u/a.txt"_s}};
        QTest::newRow("file manager list")
            << Offers{{u"x-special/gnome-copied-files"_s, "cut\nfile:///tmp/x\nfile:///tmp/y"}}
            << Recorded{{Kind::FileURL, u"/tmp/y"_s}, {Kind::FileURL, u"/tmp/x"_s}};
        QTest::newRow("a web link is a text, whole")
            << Offers{{u"text/uri-list"_s, link.toUtf8()}, utf8(link)}
            << Recorded{{Kind::Text, link}};
        QTest::newRow("files and a web link are a text")
            << Offers{{u"text/uri-list"_s, "file:///tmp/x\r\nhttps://host/\r\n"}, utf8(u"two"_s)}
            << Recorded{{Kind::Text, u"two"_s}};
        QTest::newRow("relative and malformed URIs are skipped")
            << Offers{{u"text/uri-list"_s, "notes.txt\r\nfile://[bad\r\nfile:///tmp/ok\r\n"}}
            << Recorded{{Kind::FileURL, u"/tmp/ok"_s}};
        QTest::newRow("no usable URI falls through to the text")
            << Offers{{u"text/uri-list"_s, "notes.txt\r\n"}, utf8(u"notes.txt"_s)}
            << Recorded{{Kind::Text, u"notes.txt"_s}};
        QTest::newRow("a URI list that cannot be read")
            << Offers{{u"text/uri-list"_s, std::nullopt}, utf8(u"x"_s)} << Recorded{};
        QTest::newRow("UTF8_STRING before the others")
            << Offers{{u"STRING"_s, "latin"},
                      {u"text/plain;charset=utf-8"_s, "plain"},
                      utf8(u"utf8"_s)}
            << Recorded{{Kind::Text, u"utf8"_s}};
        QTest::newRow("text/plain;charset=utf-8 before STRING")
            << Offers{{u"STRING"_s, "latin"}, {u"text/plain;charset=utf-8"_s, "plain"}}
            << Recorded{{Kind::Text, u"plain"_s}};
        QTest::newRow("STRING is Latin-1")
            << Offers{{u"STRING"_s, "caf\xe9"}} << Recorded{{Kind::Text, u"caf\u00e9"_s}};
        QTest::newRow("invalid UTF-8 reads with replacement characters")
            << Offers{{u"UTF8_STRING"_s, "a\xff"
                                         "b"}}
            << Recorded{{Kind::Text, u"a\ufffdb"_s}};
        QTest::newRow("a text read that fails records nothing")
            << Offers{{u"UTF8_STRING"_s, std::nullopt}, {u"STRING"_s, "latin"}} << Recorded{};
        QTest::newRow("no text target") << Offers{{u"application/x-thing"_s, "x"}} << Recorded{};
        QTest::newRow("an image that does not decode counts as none")
            << Offers{{u"image/gif"_s, "not a picture"}, utf8(u"caption"_s)}
            << Recorded{{Kind::Text, u"caption"_s}};
        QTest::newRow("image/png that is no PNG falls to the text")
            << Offers{{u"image/png"_s, "flap!"}, utf8(u"caption"_s)}
            << Recorded{{Kind::Text, u"caption"_s}};
        QTest::newRow("image/png that is no PNG falls to another image")
            << Offers{{u"image/png"_s, "flap!"}, {u"image/jpeg"_s, encodedImage({8, 8}, "jpeg")}}
            << Recorded{{Kind::Image, QString()}};
        QTest::newRow("image/png that is no PNG alone records nothing")
            << Offers{{u"image/png"_s, "flap!"}} << Recorded{};
        const QString longText = u"long copy "_s.repeated(20'000) + u"\nend"_s;
        QTest::newRow("a long text is recorded whole")
            << Offers{utf8(longText)} << Recorded{{Kind::Text, longText}};
        QTest::newRow("a long blank text records nothing")
            << Offers{utf8(QString(200'000, u' '))} << Recorded{};
        QTest::newRow("an image header past the limit records nothing")
            << Offers{{u"image/jpeg"_s, jpegClaimingAHugePicture()}, utf8(u"caption"_s)}
            << Recorded{};
    }
    void capture() {
        QFETCH(Offers, offers);
        QFETCH(Recorded, expected);
        startMonitor();
        m_clipboard->offer(offers);
        checkAndFinish();
        // Images are converted on the thread pool.
        QTRY_VERIFY(!m_monitor->isCapturing());
        QCOMPARE(recorded(*m_store), expected);
    }

    void threeFiles_areFreshUnpinnedEntries() {
        startMonitor();
        m_clipboard->offer({{u"text/uri-list"_s, "file:///a\r\nfile:///b\r\nfile:///c\r\n"}});
        checkAndFinish();
        QCOMPARE(m_store->entries().size(), 3);
        for (const ClipboardEntry& entry : m_store->entries()) {
            QCOMPARE(entry.createdAt, m_clock->now());
            QVERIFY(!entry.pinned);
            QVERIFY(!entry.id.isNull());
        }
        QVERIFY(m_store->entries()[0].id != m_store->entries()[1].id);
    }

    // Nothing present before start is recorded, and a check without a change
    // reads nothing at all.
    void contentPresentAtStart_isNotRecorded() {
        m_clipboard->offer({utf8(u"before construction"_s)});
        m_monitor = std::make_unique<ClipboardMonitor>(*m_store, *m_clipboard, *m_clock);
        m_clipboard->offer({utf8(u"before start"_s)});
        m_monitor->start();
        for (int i = 0; i < 4; ++i)
            checkAndFinish();
        QCOMPARE(m_clipboard->readCount(), 0);
        QVERIFY(m_store->entries().isEmpty());

        m_clipboard->offer({utf8(u"after start"_s)});
        checkAndFinish();
        QCOMPARE(recorded(*m_store), (Recorded{{Kind::Text, u"after start"_s}}));
    }

    void twoChangesBetweenTicks_recordTheLast() {
        startMonitor();
        m_clipboard->offer({utf8(u"first"_s)});
        m_clipboard->offer({utf8(u"second"_s)});
        checkAndFinish();
        checkAndFinish();
        QCOMPARE(recorded(*m_store), (Recorded{{Kind::Text, u"second"_s}}));
    }

    // A read that never answers holds the one capture; the checks meanwhile
    // start no other, and the change made during it is caught afterwards.
    void oneCaptureInFlight_aChangeMeanwhileIsCaughtLater() {
        startMonitor();
        m_clipboard->setReadsHang(true);
        m_clipboard->offer({utf8(u"hung"_s)});
        checkAndFinish();
        QVERIFY(m_monitor->isCapturing());
        QCOMPARE(m_clipboard->readCount(), 1);
        m_clipboard->offer({utf8(u"meanwhile"_s)});
        for (int i = 0; i < 4; ++i)
            checkAndFinish();
        QCOMPARE(m_clipboard->readCount(), 1);

        m_clipboard->setReadsHang(false);
        m_clipboard->answerHungReads();
        QTRY_VERIFY(!m_monitor->isCapturing());
        QVERIFY(m_store->entries().isEmpty());
        checkAndFinish();
        QCOMPARE(recorded(*m_store), (Recorded{{Kind::Text, u"meanwhile"_s}}));
    }

    // With nothing copied nothing is scheduled, so an idle Orv sleeps: the
    // check waits only behind a change, and goes once it has run, a change
    // made during a capture included.
    void noCopy_schedulesNothing() {
        startMonitor();
        QCOMPARE(m_clock->pendingCount(), 0);
        m_clipboard->offer({utf8(u"one"_s)});
        QCOMPARE(m_clock->pendingCount(), 1);
        checkAndFinish();
        QCOMPARE(recorded(*m_store), (Recorded{{Kind::Text, u"one"_s}}));
        QCOMPARE(m_clock->pendingCount(), 0);

        m_clipboard->setReadsHang(true);
        m_clipboard->offer({utf8(u"hung"_s)});
        checkAndFinish();
        m_clipboard->offer({utf8(u"meanwhile"_s)});
        QCOMPARE(m_clock->pendingCount(), 0);
        m_clipboard->setReadsHang(false);
        m_clipboard->answerHungReads();
        QTRY_VERIFY(!m_monitor->isCapturing());
        QCOMPARE(m_clock->pendingCount(), 1);
        checkAndFinish();
        QCOMPARE(recorded(*m_store),
                 (Recorded{{Kind::Text, u"meanwhile"_s}, {Kind::Text, u"one"_s}}));
        QCOMPARE(m_clock->pendingCount(), 0);
    }

    // Orv's own writes count: an entry put back is recorded again.
    void ownWrites_areRecordedAgain() {
        startMonitor();
        m_clipboard->setText(u"put back"_s);
        checkAndFinish();
        m_clipboard->setFileUrl(u"/tmp/a file"_s);
        checkAndFinish();
        QCOMPARE(recorded(*m_store),
                 (Recorded{{Kind::FileURL, u"/tmp/a file"_s}, {Kind::Text, u"put back"_s}}));
    }

    void imageAndText_recordTheImageOnly_bytesUnchanged() {
        startMonitor();
        const QByteArray png = encodedImage({40, 30}, "png") + QByteArray("trailing");
        m_clipboard->offer({utf8(u"caption"_s),
                            {u"image/png"_s, png},
                            {u"image/jpeg"_s, encodedImage({40, 30}, "jpeg")}});
        checkAndFinish();
        QTRY_VERIFY(!m_monitor->isCapturing());
        QCOMPARE(m_store->entries().size(), 1);
        const ClipboardEntry& entry = m_store->entries().constFirst();
        QCOMPARE(entry.kind, Kind::Image);
        QVERIFY(!entry.text);
        QCOMPARE(m_clipboard->dataReads(), QStringList{u"image/png"_s});
        QCOMPARE(readFileBytes(m_store->imagesDir() + u'/' + *entry.imageRelativePath), png);
    }

    // The same picture copied again moves its entry to the front, keeping
    // one file, as a repeated text does.
    void samePictureAgain_foldsIntoItsEntry() {
        startMonitor();
        const QByteArray png = encodedImage({40, 30}, "png");
        m_clipboard->offer({{u"image/png"_s, png}});
        checkAndFinish();
        QTRY_VERIFY(!m_monitor->isCapturing());
        QCOMPARE(m_store->entries().size(), 1);
        const ClipboardEntry first = m_store->entries().constFirst();
        m_clipboard->offer({utf8(u"between"_s)});
        checkAndFinish();
        QTRY_VERIFY(!m_monitor->isCapturing());
        m_clipboard->offer({{u"image/png"_s, QByteArray(png.constData(), png.size())}});
        checkAndFinish();
        QTRY_VERIFY(!m_monitor->isCapturing());

        QCOMPARE(m_store->entries().size(), 2);
        const ClipboardEntry& front = m_store->entries().constFirst();
        QCOMPARE(front.id, first.id);
        QCOMPARE(front.imageRelativePath, first.imageRelativePath);
        QCOMPARE(front.createdAt, m_clock->now());
        QCOMPARE(m_store->entries()[1].text, std::optional(u"between"_s));
        Orv::StorePersistenceQueue::shared().waitForQueuedWork();
        QCOMPARE(QDir(m_store->imagesDir()).entryList(QDir::Files).size(), 1);
    }

    void anotherImageType_isStoredAsPng() {
        startMonitor();
        m_clipboard->offer({{u"image/jpeg"_s, encodedImage({64, 48}, "jpeg")}, utf8(u"x"_s)});
        checkAndFinish();
        QTRY_VERIFY(!m_monitor->isCapturing());
        QCOMPARE(m_store->entries().size(), 1);
        const ClipboardEntry& entry = m_store->entries().constFirst();
        QCOMPARE(entry.kind, Kind::Image);
        const QByteArray stored =
            readFileBytes(m_store->imagesDir() + u'/' + *entry.imageRelativePath);
        QVERIFY(stored.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(stored).size(), QSize(64, 48));
    }

    // An image file that cannot be written drops the whole change.
    void imageThatCannotBeSaved_recordsNothingElse() {
        LogCapture log;
        QDir(m_store->imagesDir()).removeRecursively();
        QVERIFY(writeFileBytes(m_store->imagesDir(), "a file where the folder was"));
        startMonitor();
        m_clipboard->offer({{u"image/png"_s, encodedImage({4, 4}, "png")}, utf8(u"caption"_s)});
        checkAndFinish();
        QTRY_VERIFY(!m_monitor->isCapturing());
        QVERIFY(m_store->entries().isEmpty());
    }

    void targetsThatCannotBeRead_recordNothing() {
        startMonitor();
        m_clipboard->failTargets(true);
        m_clipboard->offer({utf8(u"x"_s)});
        checkAndFinish();
        QVERIFY(m_store->entries().isEmpty());
        QCOMPARE(m_clipboard->dataReads(), QStringList{});
    }

    // Without an X display, start says so once.
    void unwatchedClipboard_isLoggedOnce() {
        LogCapture log;
        m_clipboard->setWatchesChanges(false);
        m_monitor = std::make_unique<ClipboardMonitor>(*m_store, *m_clipboard, *m_clock);
        m_monitor->start();
        m_monitor->start();
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().constFirst().contains(u"no X display"_s));
    }

    // The monitor may go while a read waits; the read's answer touches nothing.
    void monitorGoneDuringARead_recordsNothing() {
        startMonitor();
        m_clipboard->setReadsHang(true);
        m_clipboard->offer({utf8(u"x"_s)});
        checkAndFinish();
        m_monitor.reset();
        m_clipboard->answerHungReads();
        runPostedEvents();
        QVERIFY(m_store->entries().isEmpty());
        QCOMPARE(m_clock->pendingCount(), 0);
    }

private:
    void startMonitor() {
        m_monitor = std::make_unique<ClipboardMonitor>(*m_store, *m_clipboard, *m_clock);
        m_monitor->start();
    }

    // One check's delay, and the capture it starts runs as far as it can
    // without waiting.
    void checkAndFinish() {
        m_clock->advance(ClipboardMonitor::changeCheckDelay);
        runPostedEvents();
    }

    std::unique_ptr<StoreTestEnvironment> m_environment;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<FakeClipboard> m_clipboard;
    std::unique_ptr<ClipboardStore> m_store;
    std::unique_ptr<ClipboardMonitor> m_monitor;
};

ORV_TEST_MAIN(ClipboardMonitorTest)
#include "tst_ClipboardMonitor.moc"
