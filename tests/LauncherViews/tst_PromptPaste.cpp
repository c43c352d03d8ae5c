// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/PromptPaste.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "SearchFakes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

using Sizes = QList<QSize>;
// Builds the clipboard contents of one case over the fixture folder.
using MimeBuilder = std::function<std::unique_ptr<QMimeData>(const QDir&)>;

// Pastes clipboards of many kinds through PromptPaste and checks the kind and text that read()
// returns, the images signalled by imagePasted and the log lines. A data row holds a builder
// instead of a finished clipboard, because file URLs need the temporary folder that exists only
// while the case runs. The test fills that folder, calls the builder over it, reads the result and
// then waits for the images, which a worker delivers later. Pictures within a row differ in size,
// so the sizes show which source was taken and in what order.
QByteArray encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A PNG whose header promises 60000 × 60000 pixels (far past the bound) over
// the rows of a tiny one: a decompression bomb as far as a reader can tell
// before decoding.
QByteArray bombPNG() {
    // Only the size and its checksum are changed in this real 2 × 2 file. 60000 × 60000 is 3.6
    // billion pixels, or 14.4 GB at four bytes each.
    QByteArray bytes = encoded(QSize(2, 2), "PNG");
    // IHDR: length (4), type (4), then width and height, then the CRC after
    // 13 bytes of data, over the type and the data.
    const qsizetype ihdr = bytes.indexOf("IHDR");
    // PNG stores its numbers highest byte first: 60000 is 0xEA60 and is written as 00 00 EA 60.
    const auto putBigEndian = [&bytes](qsizetype at, quint32 value) {
        for (int byte = 0; byte < 4; ++byte)
            bytes[at + byte] = char((value >> (24 - 8 * byte)) & 0xff);
    };
    // `ihdr` is where the type starts, so the width is 4 bytes on and the height 8. Both must be
    // in place before the checksum is taken.
    putBigEndian(ihdr + 4, 60000);
    putBigEndian(ihdr + 8, 60000);
    // The CRC-32 that PNG uses, worked out bit by bit. With the old checksum a reader could refuse
    // the header as damaged, and the cases would pass without its size ever mattering.
    quint32 crc = 0xffffffff;
    for (qsizetype at = ihdr; at < ihdr + 4 + 13; ++at) {
        crc ^= quint8(bytes.at(at));
        // `0 - (crc & 1)` is all ones when the lowest bit is set and 0 otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
    }
    putBigEndian(ihdr + 4 + 13, crc ^ 0xffffffff);
    return bytes;
}

// The files the cases name, in `dir`.
void writeFixtures(const QDir& dir) {
    // The folder must be new for each call: mkfifo() below fails when its name is already taken.
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(u"first.png"_s, encoded(QSize(4, 3), "PNG"));
    write(u"SECOND.PNG"_s, encoded(QSize(5, 2), "PNG"));
    write(u"notes.txt"_s, "not a picture");
    // An image's suffix over bytes that are no image, so only reading the file can tell.
    write(u"broken.png"_s, "not a picture either");
    write(u"bomb.png"_s, bombPNG());
    // No writer ever opens it: a reader that opened it for reading would
    // wait for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u"pipe.png"_s)).constData(), 0600), 0);
}

// A name with "://" is taken as a whole URL, any other as a file in the fixture folder. The names
// are copied into the builder, which runs after the data function has returned.
MimeBuilder files(const QStringList& names) {
    return [names](const QDir& dir) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& name : names)
            urls.append(name.contains(u"://"_s) ? QUrl(name)
                                                : QUrl::fromLocalFile(dir.filePath(name)));
        data->setUrls(urls);
        return data;
    };
}

// Sets the formats in the order given, which is also the order the types line of the log is
// expected to have. An empty list makes a clipboard without formats.
MimeBuilder formats(const QList<std::pair<QString, QByteArray>>& contents) {
    return [contents](const QDir&) {
        auto data = std::make_unique<QMimeData>();
        for (const auto& [format, bytes] : contents)
            data->setData(format, bytes);
        return data;
    };
}

MimeBuilder imageObject(QSize size, const QString& text) {
    return [size, text](const QDir&) {
        auto data = std::make_unique<QMimeData>();
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        data->setImageData(image);
        // Setting even an empty text would add text/plain to the formats, and the clipboard would
        // no longer hold an image object alone.
        if (!text.isEmpty())
            data->setText(text);
        return data;
    };
}

MimeBuilder text(const QString& text) {
    return [text](const QDir&) {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        return data;
    };
}

} // namespace

class PromptPasteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every case: its clipboard, the log lines in order, the images handed
    // on in order, and the text left for the editor (a null string for an
    // image paste, which inserts nothing).
    void pasteSteps_data() {
        QTest::addColumn<MimeBuilder>("clipboard");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<Sizes>("images");
        QTest::addColumn<QString>("text");
        // Each row's log begins with the types line, also when the clipboard is empty.
        const QString types = u"orv paste types: "_s;
        QTest::newRow("png data") << formats({{u"image/png"_s, encoded(QSize(3, 3), "PNG")}})
                                  << QStringList{types + uR"(["image/png"])"_s,
                                                 u"orv paste: image via data image/png"_s}
                                  << Sizes{QSize(3, 3)} << QString();
        // The TIFF stands first on the clipboard and the PNG is still taken: the choice goes by
        // format, and only one of the two is handed on.
        QTest::newRow("png before tiff")
            << formats({{u"image/tiff"_s, encoded(QSize(7, 7), "TIFF")},
                        {u"image/png"_s, encoded(QSize(3, 3), "PNG")}})
            << QStringList{types + uR"(["image/tiff", "image/png"])"_s,
                           u"orv paste: image via data image/png"_s}
            << Sizes{QSize(3, 3)} << QString();
        QTest::newRow("tiff data only")
            << formats({{u"image/tiff"_s, encoded(QSize(6, 2), "TIFF")}})
            << QStringList{types + uR"(["image/tiff"])"_s,
                           u"orv paste: image via data image/tiff"_s}
            << Sizes{QSize(6, 2)} << QString();
        // Data that does not decode leaves no image line in the log, and the text beside it is
        // pasted instead.
        QTest::newRow("png data that is no image falls through to the text")
            << formats({{u"image/png"_s, "garbage"}, {u"text/plain"_s, "caption"}})
            << QStringList{types + uR"(["image/png", "text/plain"])"_s} << Sizes{} << u"caption"_s;
        QTest::newRow("a png bomb in the data is no image")
            << formats({{u"image/png"_s, bombPNG()}, {u"text/plain"_s, "caption"}})
            << QStringList{types + uR"(["image/png", "text/plain"])"_s} << Sizes{} << u"caption"_s;
        // The text file between the images is passed over without a log line, and the suffix
        // counts in either case of letters.
        QTest::newRow("three files, two images, one of them in capitals")
            << files({u"first.png"_s, u"notes.txt"_s, u"SECOND.PNG"_s})
            << QStringList{types + uR"(["text/uri-list"])"_s,
                           u"orv paste: image via file url first.png"_s,
                           u"orv paste: image via file url SECOND.PNG"_s}
            << Sizes{QSize(4, 3), QSize(5, 2)} << QString();
        // The remote URL ends in .png but is not taken as an image. The text is the URLs, one to a
        // line; pasteSteps() puts the folder's file URL in place of %DIR%.
        QTest::newRow("files without an image suffix, and a remote image")
            << files({u"notes.txt"_s, u"https://example.org/photo.png"_s})
            << QStringList{types + uR"(["text/uri-list"])"_s} << Sizes{}
            << u"%DIR%/notes.txt\nhttps://example.org/photo.png\n"_s;
        // One good file after three bad ones still makes this an image paste, and only the good
        // one is logged.
        QTest::newRow("an unreadable file, a FIFO and a bomb are skipped")
            << files({u"broken.png"_s, u"pipe.png"_s, u"bomb.png"_s, u"first.png"_s})
            << QStringList{types + uR"(["text/uri-list"])"_s,
                           u"orv paste: image via file url first.png"_s}
            << Sizes{QSize(4, 3)} << QString();
        QTest::newRow("an image object alone")
            << imageObject(QSize(8, 5), QString())
            << QStringList{types + uR"(["application/x-qt-image"])"_s,
                           u"orv paste: image via NSImage object"_s}
            << Sizes{QSize(8, 5)} << QString();
        // The same image object as in the row above, but here the text wins and no image is
        // logged.
        QTest::newRow("an image object with text gives the text")
            << imageObject(QSize(8, 5), u"caption"_s)
            << QStringList{types + uR"(["application/x-qt-image", "text/plain"])"_s} << Sizes{}
            << u"caption"_s;
        const QString longText(300, u'x');
        QTest::newRow("a long text")
            << text(longText) << QStringList{types + uR"(["text/plain"])"_s} << Sizes{} << longText;
        QTest::newRow("a short text")
            << text(u"hello"_s) << QStringList{types + uR"(["text/plain"])"_s} << Sizes{}
            << u"hello"_s;
        // No images and a null text together stand for Kind::None.
        QTest::newRow("nothing") << formats({}) << QStringList{types + u"[]"_s} << Sizes{}
                                 << QString();
    }
    void pasteSteps() {
        QFETCH(MimeBuilder, clipboard);
        QFETCH(QStringList, log);
        QFETCH(Sizes, images);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFixtures(QDir(dir.path()));
        const std::unique_ptr<QMimeData> data = clipboard(QDir(dir.path()));
        // The capture and the spy are in place before read(), so no line or signal is missed.
        LogCapture capture;
        PromptPaste paste;
        QSignalSpy pasted(&paste, &PromptPaste::imagePasted);

        const PromptPaste::Outcome outcome = paste.read(data.get());

        // The expected kind follows from the other columns. Images are looked at first, because
        // image rows have a null text as well.
        const PromptPaste::Kind kind = !images.isEmpty() ? PromptPaste::Kind::Image
                                       : text.isNull()   ? PromptPaste::Kind::None
                                                         : PromptPaste::Kind::Text;
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.text,
                 QString(text).replace(u"%DIR%"_s, QUrl::fromLocalFile(dir.path()).toString()));
        // Passes as soon as the count is reached, at once when no image is expected. The count is
        // therefore compared again after the event loop is drained, to catch an image too many.
        QTRY_COMPARE(pasted.size(), images.size());
        drainEventLoop();
        QCOMPARE(pasted.size(), images.size());
        for (qsizetype at = 0; at < images.size(); ++at) {
            // Read as PNG and nothing else: the bytes handed on are PNG even when the clipboard
            // held a TIFF or an image object.
            const QImage image = QImage::fromData(pasted.at(at).first().toByteArray(), "PNG");
            QCOMPARE(image.size(), images.at(at));
        }
        QStringList pasteLines = capture.lines();
        // Lines that other code logs meanwhile, such as an image reader's complaint about a broken
        // file, are left out.
        pasteLines.removeIf([](const QString& line) { return !line.startsWith(u"orv paste"_s); });
        QCOMPARE(pasteLines, log);
    }

    // The reader is gone before the worker answers: nothing is handed on
    // and nothing is touched.
    void deletedBeforeTheImageArrives() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFixtures(QDir(dir.path()));
        const std::unique_ptr<QMimeData> data =
            files({u"first.png"_s, u"SECOND.PNG"_s})(QDir(dir.path()));
        LogCapture capture;
        auto paste = std::make_unique<PromptPaste>();
        QSignalSpy pasted(paste.get(), &PromptPaste::imagePasted);
        // The answer is Image although no image has arrived yet, so the reader is deleted with its
        // work still to be delivered.
        QCOMPARE(paste->read(data.get()).kind, PromptPaste::Kind::Image);
        paste.reset();
        // Waits for the worker to finish, then lets anything it posted be delivered; without both,
        // a count of 0 could only mean that it was checked too early.
        QThreadPool::globalInstance()->waitForDone();
        drainEventLoop();
        QCOMPARE(pasted.size(), 0);
    }
};

ORV_GUI_TEST_MAIN(PromptPasteTest)
#include "tst_PromptPaste.moc"
