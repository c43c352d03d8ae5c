// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentEventText.h"
#include "Agents/Runners/ClaudeStreamDecoder.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"

using namespace Qt::StringLiterals;
using Orv::ClaudeStreamDecoder;
using Orv::FakeClock;
using Orv::Testing::describeEvents;

namespace {

const QUuid session(u"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"_s);

// One answer as the tool prints it, with what a reader must survive between
// the good lines: an empty line, text that is not JSON, JSON that is no
// object, carriage returns before line feeds, characters of two to four
// bytes, and a last line without its line feed.
const QByteArray output =
    R"({"type":"system","subtype":"init","session_id":"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",)"
    R"("model":"haiku","tools":["Read"]})"
    "\n\nnot json at all\n"
    R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,)"
    R"("delta":{"type":"text_delta","text":"H\u00e9"}}})"
    "\r\n"
    R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,)"
    "\"delta\":{\"type\":\"text_delta\",\"text\":\"llo \xe2\x82\xac \xf0\x9f\x98\x80\"}}}\n"
    R"({"type":"user","message":{"role":"user","content":"echoed prompt"}})"
    "\n"
    R"({"type":"assistant","message":{"role":"assistant","content":[{"type":"text",)"
    "\"text\":\"H\xc3\xa9llo \xe2\x82\xac \xf0\x9f\x98\x80\"}]}}\r\n"
    "[1,2]\n"
    R"({"type":"result","subtype":"success","stop_reason":"end_turn","total_cost_usd":0.5})";

const QStringList expected{
    u"init(0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0, haiku, [Read])"_s,
    u"delta(0, Hé)"_s,
    u"delta(0, llo € 😀)"_s,
    u"assistant(Héllo € 😀)"_s,
    u"completion(end_turn, 0.5, -, -, -)"_s,
    u"end"_s,
};

QStringList describe(const ClaudeStreamDecoder::Item& item) {
    if (item.delta)
        return {u"delta("_s + QString::number(item.delta->blockIndex) + u", "_s + item.delta->text +
                u')'};
    return describeEvents(item.events, session);
}

// What the decoder gives once the output has ended.
QStringList finished(ClaudeStreamDecoder& decoder) {
    QStringList seen;
    const bool finishedAll = decoder.finish([&seen](const ClaudeStreamDecoder::Item& item) {
        seen << describe(item);
        return true;
    });
    if (!finishedAll)
        seen << u"stopped"_s;
    return seen;
}

// What a runner would call back for `output` arriving in these chunks,
// taking `held` complete lines only once the output has ended.
QStringList callbacks(const QList<QByteArrayView>& chunks, int held = 0) {
    FakeClock clock;
    ClaudeStreamDecoder decoder(clock);
    QStringList seen;
    for (qsizetype chunk = 0; chunk < chunks.size(); ++chunk) {
        decoder.append(chunks.at(chunk));
        if (chunk < chunks.size() - held) {
            while (const auto item = decoder.next())
                seen << describe(*item);
        }
    }
    seen << finished(decoder) << u"end"_s;
    return seen;
}

} // namespace

class ClaudeStreamDecoderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeOutput() { QCOMPARE(callbacks({output}), expected); }

    // Cut once at every byte position, inside multi-byte characters too.
    void cutAtEveryPosition() {
        const QByteArrayView all(output);
        for (qsizetype at = 1; at < all.size(); ++at) {
            const QStringList seen = callbacks({all.first(at), all.sliced(at)});
            QVERIFY2(seen == expected, qPrintable(u"cut at "_s + QString::number(at)));
        }
    }

    void byteByByte() {
        QList<QByteArrayView> bytes;
        for (qsizetype at = 0; at < output.size(); ++at)
            bytes << QByteArrayView(output).sliced(at, 1);
        QCOMPARE(callbacks(bytes), expected);
    }

    // The end of the output is never taken for a fragment.
    void unterminatedFragmentGivesNothing() {
        FakeClock clock;
        ClaudeStreamDecoder decoder(clock);
        decoder.append(R"({"type":"stream_event","event":{"type":"content_block_delta","index":0,)"
                       R"("delta":{"type":"text_delta","text":"Hi"}}})");
        QVERIFY(!decoder.next());
        QCOMPARE(finished(decoder), QStringList());
    }

    // Complete lines still waiting when the output ends come out in order,
    // before the unterminated rest.
    void finishDecodesWaitingLinesFirst() {
        const QByteArrayView all(output);
        const qsizetype lastLine = all.lastIndexOf('\n') + 1;
        QCOMPARE(callbacks({all.first(lastLine), all.sliced(lastLine)}, 2), expected);
    }

    // A callback that destroyed the reader stops the rest.
    void finishStopsWhenDeliveryFails() {
        FakeClock clock;
        ClaudeStreamDecoder decoder(clock);
        decoder.append("[1]\n[2]\n[3]");
        int delivered = 0;
        QVERIFY(!decoder.finish([&delivered](const ClaudeStreamDecoder::Item&) {
            ++delivered;
            return false;
        }));
        QCOMPARE(delivered, 1);
    }
};

ORV_TEST_MAIN(ClaudeStreamDecoderTest)
#include "tst_ClaudeStreamDecoder.moc"
