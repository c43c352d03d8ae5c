// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/LineCutter.h"
#include "OrvTest.h"

using Orv::LineCutter;

namespace {

// What one pass through the cutter gave. The lines are copies, so comparing them does not depend
// on the cutter's buffer, which is gone once cut() returns.
struct Cut {
    QList<QByteArray> lines;
    QByteArray rest;
    bool overflowed = false;
};

// Feeds `stream` in chunks of `chunkSize` bytes and, after each chunk, takes
// at most `readsPerChunk` lines (-1: all), so lines are left waiting while
// more bytes arrive and the buffer is compacted under them.
Cut cut(const QByteArray& stream, qsizetype chunkSize, int readsPerChunk,
        qsizetype maxLineLength = LineCutter::defaultMaxLineLength) {
    LineCutter cutter(maxLineLength);
    Cut result;
    for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
        // The last chunk may be short: 13 bytes in chunks of 5 arrive as 5, 5 and 3. sliced()
        // requires its range to lie inside the view, hence the std::min.
        cutter.append(QByteArrayView(stream).sliced(at, std::min(chunkSize, stream.size() - at)));
        // With -1 only an empty nextLine() ends this loop. With 0 nothing is read here, so every
        // line waits for the loop after the stream; with 1 a backlog builds up when a chunk
        // completes several lines.
        for (int read = 0; readsPerChunk < 0 || read < readsPerChunk; ++read) {
            const auto line = cutter.nextLine();
            if (!line)
                break;
            result.lines << line->toByteArray();
        }
    }
    // Takes the backlog before the rest is asked for, so that `rest` can be compared with the
    // unterminated end alone.
    while (const auto line = cutter.nextLine())
        result.lines << line->toByteArray();
    result.overflowed = cutter.takeOverflow();
    result.rest = cutter.takeRest();
    return result;
}

} // namespace

class LineCutterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The same lines, whatever the chunks and however late they are taken.
    void cutsAtLineFeedsOnly_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("rest");
        QTest::newRow("lines and an unterminated end")
            << QByteArray("one\ntwo\nthree") << QList<QByteArray>{"one", "two"}
            << QByteArray("three");
        QTest::newRow("empty lines are lines")
            << QByteArray("\n\na\n\n") << QList<QByteArray>{"", "", "a", ""} << QByteArray();
        QTest::newRow("a carriage return stays in its line")
            << QByteArray("a\r\nb\r\r\n\r") << QList<QByteArray>{"a\r", "b\r\r"}
            << QByteArray("\r");
        // The explicit 12 counts the NUL; without it the constructor would stop there and keep 9
        // bytes.
        QTest::newRow("multi-byte characters and NUL bytes pass untouched")
            << QByteArray("h\xc3\xa9\n\xf0\x9f\x98\x80\n\x00z\n", 12)
            << QList<QByteArray>{"h\xc3\xa9", "\xf0\x9f\x98\x80", QByteArray("\x00z", 2)}
            << QByteArray();
        QTest::newRow("long line among short ones")
            << QByteArray("s\n" + QByteArray(300, 'x') + "\nt\nu")
            << QList<QByteArray>{"s", QByteArray(300, 'x'), "t"} << QByteArray("u");
    }

    void cutsAtLineFeedsOnly() {
        QFETCH(QByteArray, stream);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, rest);
        // From single bytes up to the whole stream at once, so line feeds and multi-byte
        // characters meet chunk borders in many positions. The 13 bytes of the first row make 13 *
        // 3 = 39 runs.
        for (qsizetype chunkSize = 1; chunkSize <= stream.size(); ++chunkSize) {
            for (const int readsPerChunk : {-1, 0, 1}) {
                const Cut result = cut(stream, chunkSize, readsPerChunk);
                const QByteArray where = "chunks of " + QByteArray::number(chunkSize) + ", reads " +
                                         QByteArray::number(readsPerChunk);
                QVERIFY2(result.lines == lines, where.constData());
                QVERIFY2(result.rest == rest, where.constData());
            }
        }
    }

    // Lines of at most four bytes: a longer one is dropped whole, up to its
    // line feed, however it arrives, and the cutter says so.
    void dropsLinesTooLong_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<bool>("overflowed");
        // The line feed does not count towards the limit: "abcd" is four bytes and passes.
        QTest::newRow("at the limit")
            << QByteArray("abcd\nef") << QList<QByteArray>{"abcd"} << QByteArray("ef") << false;
        QTest::newRow("one byte past it") << QByteArray("ab\nabcde\ncd\n")
                                          << QList<QByteArray>{"ab", "cd"} << QByteArray() << true;
        // Lines of eight and ten bytes go, and the short line after each still comes through; one
        // flag stands for both losses.
        QTest::newRow("many lines past it") << QByteArray("abcdefgh\nx\n0123456789\ny\n")
                                            << QList<QByteArray>{"x", "y"} << QByteArray() << true;
        // Without a line feed the 40 bytes never become a line, and none of them may turn up as
        // the rest, unlike "ef" above.
        QTest::newRow("an endless line leaves no rest")
            << QByteArray("ok\n" + QByteArray(40, 'z')) << QList<QByteArray>{"ok"} << QByteArray()
            << true;
    }

    void dropsLinesTooLong() {
        QFETCH(QByteArray, stream);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, rest);
        QFETCH(bool, overflowed);
        for (qsizetype chunkSize = 1; chunkSize <= stream.size(); ++chunkSize) {
            // Reads everything after each chunk, with a limit of 4 bytes. In chunks of 1 the
            // cutter sees "abcde" grow past the limit; in chunks of 9 or more it gets that line
            // complete with its line feed.
            const Cut result = cut(stream, chunkSize, -1, 4);
            const QByteArray where = "chunks of " + QByteArray::number(chunkSize);
            QVERIFY2(result.lines == lines, where.constData());
            QVERIFY2(result.rest == rest, where.constData());
            QVERIFY2(result.overflowed == overflowed, where.constData());
        }
    }

    void takeRest_emptiesTheCutter() {
        LineCutter cutter;
        cutter.append("a\nb");
        // Takes "a", leaving only the unterminated "b" for takeRest().
        QVERIFY(cutter.nextLine());
        QCOMPARE(cutter.takeRest(), QByteArray("b"));
        QVERIFY(cutter.isEmpty());
        // Had "b" stayed behind, the next line would read "bc".
        cutter.append("c\n");
        QCOMPARE(cutter.nextLine()->toByteArray(), QByteArray("c"));
        QVERIFY(!cutter.nextLine());
    }
};

ORV_TEST_MAIN(LineCutterTest)
#include "tst_LineCutter.moc"
