// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/LineCutter.h"
#include "OrvTest.h"

using Orv::LineCutter;

namespace {

struct Cut {
    QList<QByteArray> lines;
    QByteArray rest;
};

// Feeds `stream` in chunks of `chunkSize` bytes and, after each chunk, takes
// at most `readsPerChunk` lines (-1: all), so lines are left waiting while
// more bytes arrive and the buffer is compacted under them.
Cut cut(const QByteArray& stream, qsizetype chunkSize, int readsPerChunk) {
    LineCutter cutter;
    Cut result;
    for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
        cutter.append(QByteArrayView(stream).sliced(at, std::min(chunkSize, stream.size() - at)));
        for (int read = 0; readsPerChunk < 0 || read < readsPerChunk; ++read) {
            const auto line = cutter.nextLine();
            if (!line)
                break;
            result.lines << line->toByteArray();
        }
    }
    while (const auto line = cutter.nextLine())
        result.lines << line->toByteArray();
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

    void takeRest_emptiesTheCutter() {
        LineCutter cutter;
        cutter.append("a\nb");
        QVERIFY(cutter.nextLine());
        QCOMPARE(cutter.takeRest(), QByteArray("b"));
        QVERIFY(cutter.isEmpty());
        cutter.append("c\n");
        QCOMPARE(cutter.nextLine()->toByteArray(), QByteArray("c"));
        QVERIFY(!cutter.nextLine());
    }
};

ORV_TEST_MAIN(LineCutterTest)
#include "tst_LineCutter.moc"
