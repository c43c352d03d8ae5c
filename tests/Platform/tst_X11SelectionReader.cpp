// SPDX-License-Identifier: GPL-3.0-or-later
// The selection reader against real X clients on the Xvfb display: the
// orv-clipboard-owner fixture (plain, INCR, hung, huge and malformed owners),
// Orv's own offers served by Qt, and xclip reading what LinuxClipboard writes.

#include "ClipboardOwnerProcess.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/linux/LinuxClipboard.h"
#include "Platform/linux/X11SelectionReader.h"

#include <QBuffer>
#include <QClipboard>
#include <QFutureWatcher>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <mutex>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;
using Selection = Clipboard::Selection;

namespace {

// Longer than the reader's own 30 s for a whole transfer: a read that ends
// by itself is never mistaken for one the test gave up on (65 MiB by INCR
// took over 10 s on a loaded runner).
constexpr int readWaitMs = 60'000;

QByteArray randomBytes(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(56);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QByteArray pngBytes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// Waits, serving the GUI thread's events, for `future` and gives its answer.
/// A read that never ends fails the test here rather than reading as none.
template <typename T>
std::optional<T> answerOf(QFuture<std::optional<T>> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, readWaitMs)) {
        qWarning("the read did not end within %d ms", readWaitMs);
        return std::nullopt;
    }
    return future.result();
}

/// What xclip reads of `selection`'s `target`; none when it fails.
std::optional<QByteArray> xclipRead(const QString& target,
                                    const QString& selection = u"clipboard"_s) {
    QProcess xclip;
    xclip.start(u"xclip"_s, {u"-selection"_s, selection, u"-o"_s, u"-t"_s, target});
    if (!QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, readWaitMs) ||
        xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0) {
        qWarning() << "xclip did not read" << target << xclip.readAllStandardError();
        return std::nullopt;
    }
    return xclip.readAllStandardOutput();
}

} // namespace

class X11SelectionReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == "xcb"_L1,
                 "needs the X11 display of scripts/test.sh");
    }
    void init() { m_reader = std::make_unique<X11SelectionReader>(); }
    void cleanup() {
        m_reader.reset();
        m_owner.stop();
    }

    // What Orv writes is served by Qt on the GUI thread: xclip and the
    // reader both read it back, and each write moves the count. It runs first:
    // Qt stamps its writes with the time of the last event it saw, and the
    // server ignores a write older than the selection's last change, which an
    // owner fixture taking it "now" would be (in orv a write follows a key).
    void eachWriteKind_isReadBack_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray png = pngBytes({5, 5});
        QTest::newRow("text") << 0 << u"text/plain"_s << QByteArray("copied \xc3\xa9");
        QTest::newRow("file, URI list")
            << 1 << u"text/uri-list"_s << QByteArray("file:///tmp/a%20b.txt\r\n");
        QTest::newRow("file, file manager list")
            << 1 << u"x-special/gnome-copied-files"_s << QByteArray("copy\nfile:///tmp/a%20b.txt");
        // As a file manager's copy: a program that pastes text pastes the path.
        QTest::newRow("file, its path as text")
            << 1 << u"UTF8_STRING"_s << QByteArray("/tmp/a b.txt");
        QTest::newRow("image") << 2 << u"image/png"_s << png;
    }
    void eachWriteKind_isReadBack() {
        QFETCH(int, kind);
        QFETCH(QString, target);
        QFETCH(QByteArray, expected);
        LinuxClipboard clipboard(std::make_unique<X11SelectionReader>());
        QVERIFY(clipboard.watchesChanges());
        // The change is told on the main thread, so a watcher can sleep until it.
        int told = 0;
        bool toldOffTheMainThread = false;
        clipboard.setChangeHandler([&] {
            toldOffTheMainThread |= QThread::currentThread() != qApp->thread();
            ++told;
        });
        const qint64 before = clipboard.changeCount();
        if (kind == 0)
            clipboard.setText(QString::fromUtf8(expected));
        else if (kind == 1)
            clipboard.setFileUrl(u"/tmp/a b.txt"_s);
        else
            clipboard.setImagePng(expected);
        QTRY_VERIFY(clipboard.changeCount() > before);
        QTRY_VERIFY(told > 0);
        QVERIFY(!toldOffTheMainThread);

        QCOMPARE(xclipRead(target), expected);
        QCOMPARE(answerOf(m_reader->read(Selection::Clipboard, target)), expected);
    }

    // A paste offer tells of its end once: the first fetch by the program of
    // the paste's window, or the loss of CLIPBOARD. Fetches by other programs
    // (xclip here, as a clipboard manager's) and the reader's own are served
    // and go unheard. The program here is this test's Qt, its window one of
    // Qt's.
    void aPasteOffer_endsOnceFetchedByTheTargetOrReplaced_data() {
        QTest::addColumn<bool>("primary");
        QTest::newRow("CLIPBOARD, for Ctrl+V") << false;
        QTest::newRow("PRIMARY too, for Shift+Insert") << true;
    }
    void aPasteOffer_endsOnceFetchedByTheTargetOrReplaced() {
        QFETCH(bool, primary);
        std::mutex mutex;
        QList<Clipboard::PasteOfferEnd> ends;
        const auto heard = [&] {
            std::lock_guard lock(mutex);
            return ends;
        };
        const auto ended = [&](Clipboard::PasteOfferEnd end) {
            std::lock_guard lock(mutex);
            ends.append(end);
        };
        QWindow window;
        window.create();
        const PasteTarget target{quintptr(window.winId()), primary ? PasteTarget::Keys::ShiftInsert
                                                                   : PasteTarget::Keys::ControlV};
        const auto offer = [&](const QByteArray& text) {
            QFuture<bool> held = m_reader->offerText(text, target, ended);
            return QTest::qWaitFor([&] { return held.isFinished(); }, readWaitMs) && held.result();
        };
        const Selection selection = primary ? Selection::Primary : Selection::Clipboard;
        const QString xclipSelection = primary ? u"primary"_s : u"clipboard"_s;
        QVERIFY(offer("snippet"));
        QCOMPARE(answerOf(m_reader->read(selection, u"UTF8_STRING"_s)), QByteArray("snippet"));
        QCOMPARE(xclipRead(u"UTF8_STRING"_s, xclipSelection), QByteArray("snippet"));
        QCOMPARE(xclipRead(u"text/plain;charset=utf-8"_s, xclipSelection), QByteArray("snippet"));
        QCOMPARE(heard(), QList<Clipboard::PasteOfferEnd>());
        const QClipboard::Mode mode = primary ? QClipboard::Selection : QClipboard::Clipboard;
        QCOMPARE(QGuiApplication::clipboard()->text(mode), u"snippet"_s);
        QTRY_COMPARE(heard(), QList{Clipboard::PasteOfferEnd::Fetched});
        QCOMPARE(xclipRead(u"UTF8_STRING"_s, u"clipboard"_s), QByteArray("snippet"));

        QVERIFY(offer("second"));
        QVERIFY(m_owner.start({}, {{u"UTF8_STRING"_s, "newer"}}));
        QTRY_COMPARE(heard(), (QList{Clipboard::PasteOfferEnd::Fetched,
                                     Clipboard::PasteOfferEnd::Replaced}));
        QCOMPARE(xclipRead(u"UTF8_STRING"_s, u"clipboard"_s), QByteArray("newer"));
        QCOMPARE(heard().size(), 2);
    }

    void aPng_isReadByteForByte_andTheCountMoves() {
        QVERIFY(m_reader->isConnected());
        const qint64 before = m_reader->changeCount();
        const QByteArray png = pngBytes({300, 200});
        QVERIFY(m_owner.start({}, {{u"image/png"_s, png}, {u"UTF8_STRING"_s, "caption"}}));
        QTRY_VERIFY(m_reader->changeCount() > before);

        const auto targets = answerOf(m_reader->readTargets(Selection::Clipboard));
        QVERIFY(targets);
        QCOMPARE(*targets, (QStringList{u"TARGETS"_s, u"image/png"_s, u"UTF8_STRING"_s}));
        QCOMPARE(answerOf(m_reader->read(Selection::Clipboard, u"image/png"_s)), png);
        QCOMPARE(answerOf(m_reader->read(Selection::Clipboard, u"UTF8_STRING"_s)),
                 QByteArray("caption"));
    }

    // A target the owner does not offer is refused quietly.
    void aTargetNotOffered_answersNoneQuietly() {
        QVERIFY(m_owner.start({}, {{u"UTF8_STRING"_s, "x"}}));
        LogCapture log;
        QCOMPARE(answerOf(m_reader->read(Selection::Clipboard, u"image/png"_s)), std::nullopt);
        QVERIFY(log.lines().isEmpty());
    }

    void incrTransfers_areReadWhole_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("20 MB in 256 KiB pieces")
            << QStringList{u"--incr-chunk"_s, u"262144"_s} << qsizetype(20'000'000);
        QTest::newRow("no size hint, odd pieces")
            << QStringList{u"--incr-chunk"_s, u"4099"_s, u"--incr-no-hint"_s} << qsizetype(100'000);
    }
    void incrTransfers_areReadWhole() {
        QFETCH(QStringList, options);
        QFETCH(qsizetype, size);
        const QByteArray bytes = randomBytes(size);
        QVERIFY(m_owner.start(options, {{u"image/png"_s, bytes}}));
        QCOMPARE(answerOf(m_reader->read(Selection::Clipboard, u"image/png"_s)), bytes);
    }

    // A hung owner: the GUI thread keeps running while the read waits, and
    // the read gives up with one line naming the target.
    void aHungOwner_neverBlocksTheGuiThread() {
        QVERIFY(m_owner.start({u"--hang"_s}, {{u"UTF8_STRING"_s, "x"}}));
        LogCapture log;
        int firings = 0;
        QTimer timer;
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, [&] { ++firings; });
        timer.start();
        auto future = m_reader->readTargets(Selection::Clipboard);
        QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, readWaitMs));
        QCOMPARE(future.result(), std::nullopt);
        // Two seconds of waiting let a 20 ms timer fire many times.
        QVERIFY2(firings >= 10, qPrintable(QString::number(firings)));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().constFirst().contains(u"TARGETS"_s));
        QVERIFY(log.lines().constFirst().contains(u"2000 ms"_s));
    }

    // Past 64 MiB, or malformed: none and one line with the target and the
    // size, never the content.
    void badOwners_answerNoneWithOneLine_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("logged");
        const qsizetype overLimit = qsizetype(65) * 1024 * 1024;
        QTest::newRow("65 MiB by INCR, refused by its hint")
            << QStringList{u"--incr-chunk"_s, u"1048576"_s} << overLimit << u"image/png"_s
            << u"68157440 bytes is over the limit of 67108864"_s;
        QTest::newRow("65 MiB by INCR without a hint")
            << QStringList{u"--incr-chunk"_s, u"4194304"_s, u"--incr-no-hint"_s} << overLimit
            << u"image/png"_s << u"clipboard read of image/png "_s;
        QTest::newRow("an INCR transfer that stops")
            << QStringList{u"--incr-chunk"_s, u"1000"_s, u"--incr-stop-after"_s, u"2"_s}
            << qsizetype(10'000) << u"image/png"_s << u"2000 ms, 2000 bytes received"_s;
        QTest::newRow("a list of targets in the wrong format")
            << QStringList{u"--targets-format"_s, u"8"_s} << qsizetype(10) << QString()
            << u"TARGETS from CLIPBOARD dropped"_s;
    }
    void badOwners_answerNoneWithOneLine() {
        QFETCH(QStringList, options);
        QFETCH(qsizetype, size);
        QFETCH(QString, target);
        QFETCH(QString, logged);
        QVERIFY(m_owner.start(options, {{u"image/png"_s, QByteArray(size, 's')}}));
        LogCapture log;
        if (target.isEmpty())
            QCOMPARE(answerOf(m_reader->readTargets(Selection::Clipboard)), std::nullopt);
        else
            QCOMPARE(answerOf(m_reader->read(Selection::Clipboard, target)), std::nullopt);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().constFirst().contains(logged), qPrintable(log.lines().constFirst()));
        QVERIFY(!log.lines().constFirst().contains(u"sss"_s));
        // The next read is served as usual.
        m_owner.stop();
        QVERIFY(m_owner.start({}, {{u"UTF8_STRING"_s, "next"}}));
        QCOMPARE(answerOf(m_reader->read(Selection::Clipboard, u"UTF8_STRING"_s)),
                 QByteArray("next"));
    }

    void withoutADisplay_everyReadAnswersNone() {
        X11SelectionReader reader(":4242"_ba);
        QVERIFY(!reader.isConnected());
        QCOMPARE(reader.changeCount(), 0);
        const auto targets = reader.readTargets(Selection::Clipboard);
        QVERIFY(targets.isFinished());
        QCOMPARE(targets.result(), std::nullopt);
        QCOMPARE(answerOf(reader.read(Selection::Clipboard, u"UTF8_STRING"_s)), std::nullopt);
    }

private:
    ClipboardOwnerProcess m_owner;
    std::unique_ptr<X11SelectionReader> m_reader;
};

ORV_GUI_TEST_MAIN(X11SelectionReaderTest)
#include "tst_X11SelectionReader.moc"
