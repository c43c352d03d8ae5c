// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentEventText.h"
#include "Agents/Runners/GrokLineDecoder.h"
#include "OrvTest.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;
using Orv::GrokLineOutput;

namespace {

// A fixed time handed to the decoder, so that an event's time can be compared exactly.
const QDateTime decodedAt(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

} // namespace

// Checks how one line of grok output is decoded. The first table covers the key search on its own,
// with its order, its nesting and what it skips. The second covers the whole decoder, which turns
// a line into a fragment, an event, plain text or nothing, and there the effects of that search
// show up again as rules about which key hides which.
class GrokLineDecoderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstStringValue_data() {
        QTest::addColumn<QByteArray>("object");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");

        const QStringList ab{u"a"_s, u"b"_s};
        QTest::newRow("the first key")
            << QByteArray(R"({"a":"x","b":"y"})") << ab << true << u"x"_s;
        // A JSON object has no useful order of its own, so the list decides which key wins.
        QTest::newRow("list order, not the object's")
            << QByteArray(R"({"b":"y","a":"x"})") << ab << true << u"x"_s;
        QTest::newRow("a later key") << QByteArray(R"({"z":"no","b":"y"})") << ab << true << u"y"_s;
        // An empty string counts as found and ends the search; "y" is not reached.
        QTest::newRow("an empty string shadows later keys")
            << QByteArray(R"({"a":"","b":"y"})") << ab << true << QString();
        // When a listed key holds an object, the same list is searched inside it.
        QTest::newRow("nested under a key of the list")
            << QByteArray(R"({"a":{"b":"inner"}})") << ab << true << u"inner"_s;
        // There is no "a" at the top, so "b" is entered. Inside, the search begins again at "a"
        // and finds "inner a" before "inner b".
        QTest::newRow("nested search starts the list again")
            << QByteArray(R"({"b":{"b":"inner b","a":"inner a"}})") << ab << true << u"inner a"_s;
        // The search goes depth first: all of "a" is tried before the string directly under "b" is
        // looked at.
        QTest::newRow("an earlier key's nested string beats a later key's string")
            << QByteArray(R"({"b":"top","a":{"b":"nested"}})") << ab << true << u"nested"_s;
        // Inside "a", "z" is not in the list and "b" is an empty object. That branch yields
        // nothing, so the outer search moves on to "b" and finds "y".
        QTest::newRow("a nested object without a string falls through")
            << QByteArray(R"({"a":{"z":"no","b":{}},"b":"y"})") << ab << true << u"y"_s;
        QTest::newRow("an empty nested string shadows too")
            << QByteArray(R"({"a":{"b":""},"b":"y"})") << ab << true << QString();
        QTest::newRow("any depth")
            << QByteArray(R"({"a":{"a":{"a":{"a":{"b":"deep"}}}}})") << ab << true << u"deep"_s;
        // Only listed keys are followed down, so a match below "z" stays unseen.
        QTest::newRow("keys outside the list are not entered")
            << QByteArray(R"({"z":{"a":"x"}})") << ab << false << QString();
        QTest::newRow("arrays are never searched")
            << QByteArray(R"({"a":["x"],"b":[{"a":"y"}]})") << ab << false << QString();
        // An array counts as no match rather than as the end of the search.
        QTest::newRow("past an array to a later key")
            << QByteArray(R"({"a":["x"],"b":"y"})") << ab << true << u"y"_s;
        // Numbers, null and booleans are not turned into strings.
        QTest::newRow("other scalars are passed over")
            << QByteArray(R"({"a":1,"b":null,"c":true})") << QStringList{u"a"_s, u"b"_s, u"c"_s}
            << false << QString();
        QTest::newRow("no keys") << QByteArray(R"({"a":"x"})") << QStringList() << false
                                 << QString();
    }
    void firstStringValue() {
        QFETCH(QByteArray, object);
        QFETCH(QStringList, keys);
        QFETCH(bool, found);
        QFETCH(QString, value);
        const auto result = Orv::firstStringValue(QJsonDocument::fromJson(object).object(), keys);
        QCOMPARE(result.has_value(), found);
        // Without a result there is nothing to dereference, and the value column of such a row is
        // only a filler.
        if (found)
            QCOMPARE(*result, value);
    }

    void parseLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("fragment"); // empty: none
        QTest::addColumn<QString>("event");    // empty: none
        // A fragment's text is repeated here unchanged, while a plain line gets a line feed added.
        QTest::addColumn<QString>("plainText");

        // Streamed fragments.
        QTest::newRow("delta") << QByteArray(R"({"type":"content","delta":"Hel"})") << u"Hel"_s
                               << QString() << u"Hel"_s;
        // Spaces and line feeds belong to the streamed text; trimming them here would run words
        // together once fragments are joined.
        QTest::newRow("delta kept as it is")
            << QByteArray(R"({"delta":"  lo\n"})") << u"  lo\n"_s << QString() << u"  lo\n"_s;
        QTest::newRow("content_delta")
            << QByteArray(R"({"content_delta":"x"})") << u"x"_s << QString() << u"x"_s;
        // The type inside the nested object has no say; only the listed key is looked for.
        QTest::newRow("text_delta nested in delta")
            << QByteArray(R"({"delta":{"type":"x","text_delta":"in"}})") << u"in"_s << QString()
            << u"in"_s;
        // "text" is not a fragment key, and "delta" is not entered when looking for a final text,
        // so neither search finds it.
        QTest::newRow("text nested in delta gives nothing")
            << QByteArray(R"({"delta":{"text":"in"}})") << QString() << QString() << QString();
        // "data" is searched for separately, after the delta keys. An empty result from those is
        // therefore no obstacle.
        QTest::newRow("data when the delta is empty")
            << QByteArray(R"({"delta":"","data":"d"})") << u"d"_s << QString() << u"d"_s;
        QTest::newRow("data nested in data")
            << QByteArray(R"({"data":{"data":"d"}})") << u"d"_s << QString() << u"d"_s;
        // Unlike "data", "text_delta" shares one search with "delta", and the empty string found
        // first ends that search.
        QTest::newRow("an empty delta hides text_delta")
            << QByteArray(R"({"delta":"","text_delta":"x"})") << QString() << QString()
            << QString();
        // One line yields one result: with a fragment present, the final text is not reported as
        // an event.
        QTest::newRow("a fragment beats a final text")
            << QByteArray(R"({"delta":"f","text":"final"})") << u"f"_s << QString() << u"f"_s;
        // A type that is not a string is treated like a missing one, and the line is read as
        // usual.
        QTest::newRow("type of another JSON type")
            << QByteArray(R"({"type":5,"delta":"x"})") << u"x"_s << QString() << u"x"_s;

        // Ignored types.
        QTest::newRow("Reasoning_Step")
            << QByteArray(R"({"type":"Reasoning_Step","delta":"hm","text":"t"})") << QString()
            << QString() << QString();
        // The ignored words match anywhere in the type and in any letter case, and they silence
        // the whole line.
        QTest::newRow("thought inside the type")
            << QByteArray(R"({"type":"agent_thought_delta","delta":"hm"})") << QString()
            << QString() << QString();
        // Even an error is dropped when the type is ignored, so the type is checked before the
        // other keys.
        QTest::newRow("THOUGHT") << QByteArray(R"({"type":"THOUGHT","error":"e"})") << QString()
                                 << QString() << QString();
        QTest::newRow("thinking is not thought")
            << QByteArray(R"({"type":"thinking","delta":"x"})") << u"x"_s << QString() << u"x"_s;

        // Final texts.
        QTest::newRow("text") << QByteArray(R"({"type":"done","text":"Answer"})") << QString()
                              << u"assistant(Answer)"_s << QString();
        QTest::newRow("content in a message object")
            << QByteArray(R"({"message":{"role":"assistant","content":"Answer"}})") << QString()
            << u"assistant(Answer)"_s << QString();
        // The type is not consulted for final texts: "message" is one of their keys, so this line
        // becomes an answer even with the type "error".
        QTest::newRow("a message string, whatever the type")
            << QByteArray(R"({"type":"error","message":"rate limited"})") << QString()
            << u"assistant(rate limited)"_s << QString();
        QTest::newRow("output") << QByteArray(R"({"output":"o"})") << QString() << u"assistant(o)"_s
                                << QString();
        QTest::newRow("a text beats an error") << QByteArray(R"({"text":"t","error":"e"})")
                                               << QString() << u"assistant(t)"_s << QString();
        // "text" is found first and ends the search with an empty string. An empty final text
        // makes no event, and no error key is there to fall back on.
        QTest::newRow("an empty text hides content, and no error")
            << QByteArray(R"({"text":"","content":"c"})") << QString() << QString() << QString();

        // Errors.
        QTest::newRow("error") << QByteArray(R"({"type":"error","error":"boom"})") << QString()
                               << u"error(boom)"_s << QString();
        // An empty error is still reported, whereas an empty text is not.
        QTest::newRow("empty error")
            << QByteArray(R"({"error":""})") << QString() << u"error()"_s << QString();
        QTest::newRow("message_error") << QByteArray(R"({"message_error":"bad"})") << QString()
                                       << u"error(bad)"_s << QString();
        // "message" is not an error key, and "error" is not entered when looking for a final text.
        QTest::newRow("error object holding only a message")
            << QByteArray(R"({"error":{"message":"m"}})") << QString() << QString() << QString();
        // The number under "code" plays no part; the search enters the outer "error" and finds
        // "inner".
        QTest::newRow("error nested in error")
            << QByteArray(R"({"error":{"code":1,"error":"inner"}})") << QString()
            << u"error(inner)"_s << QString();
        // An empty text is treated as no text, so the error gets its turn.
        QTest::newRow("an empty text falls through to the error")
            << QByteArray(R"({"text":"","error":"e"})") << QString() << u"error(e)"_s << QString();

        // Objects with nothing the run reads.
        QTest::newRow("no candidate key")
            << QByteArray(R"({"type":"usage","tokens":3})") << QString() << QString() << QString();
        // Arrays are not entered, so neither the delta nor the text is seen. Being a JSON object,
        // the line is not plain text either.
        QTest::newRow("candidates in arrays only")
            << QByteArray(R"({"choices":[{"delta":"x"}],"text":["t"]})") << QString() << QString()
            << QString();

        // Plain text.
        QTest::newRow("plain line")
            << QByteArray("first") << QString() << QString() << u"first\n"_s;
        // The carriage return is kept, and the line feed goes after it.
        QTest::newRow("plain line with a carriage return")
            << QByteArray("first\r") << QString() << QString() << u"first\r\n"_s;
        // Only a JSON object is searched for keys. Other valid JSON, such as this array, passes
        // through as plain text.
        QTest::newRow("JSON array") << QByteArray(R"([{"text":"x"}])") << QString() << QString()
                                    << u"[{\"text\":\"x\"}]\n"_s;
        QTest::newRow("JSON string")
            << QByteArray(R"("hi")") << QString() << QString() << u"\"hi\"\n"_s;
        // The closing brace is missing, so parsing fails and the raw line is shown instead.
        QTest::newRow("broken JSON")
            << QByteArray(R"({"delta":"x")") << QString() << QString() << u"{\"delta\":\"x\"\n"_s;
        QTest::newRow("UTF-8") << QByteArray("gr\xc3\xbc\xc3\x9f") << QString() << QString()
                               << u"grüß\n"_s;
        // One bad byte drops the whole line; the readable "ab" is not kept.
        QTest::newRow("not UTF-8")
            << QByteArray("ab\xff\xfe") << QString() << QString() << QString();
        QTest::newRow("a cut multi-byte character")
            << QByteArray("gr\xc3") << QString() << QString() << QString();
        // No line feed is added for an empty line, so blank output leaves no trace in the plain
        // text.
        QTest::newRow("empty line") << QByteArray() << QString() << QString() << QString();
    }
    void parseLine() {
        QFETCH(QByteArray, line);
        QFETCH(QString, fragment);
        QFETCH(QString, event);
        QFETCH(QString, plainText);
        const GrokLineOutput output = Orv::parseGrokLine(line, decodedAt);
        QCOMPARE(output.fragment ? output.fragment->text : QString(), fragment);
        // Each fragment belongs to block 0, whatever key it came from.
        if (output.fragment)
            QCOMPARE(output.fragment->blockIndex, 0);
        QCOMPARE(output.event ? Orv::Testing::describeEvent(*output.event) : QString(), event);
        if (output.event) {
            // The id is not known in advance, so the test only asks that there is one. The time,
            // by contrast, must be the one passed in.
            QVERIFY(!output.event->id().isNull());
            QCOMPARE(output.event->at(), std::optional(decodedAt));
        }
        QCOMPARE(output.plainText, plainText);
    }
};

ORV_TEST_MAIN(GrokLineDecoderTest)
#include "tst_GrokLineDecoder.moc"
