// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentEventText.h"
#include "Agents/Runners/ClaudeLineDecoder.h"
#include "OrvTest.h"

#include <QSet>

using namespace Qt::StringLiterals;
using Orv::AgentEvent;
using Orv::PartialTextDelta;

namespace {

// Written in lower case, while the "init" row sends the same id in upper case: the two must parse
// to an equal QUuid. An id the decoder had to make up appears as "<fresh>" in the expected texts.
const QUuid knownSession(u"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"_s);
// A fixed time, so that the check in parseLine() can't pass with a clock reading taken inside the
// decoder.
const QDateTime decodedAt(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

// A line of the given type whose "message" holds `content` (JSON text).
QByteArray messageLine(const char* type, const char* content) {
    // The content is pasted in as raw JSON without quoting or escaping, so a caller passing a
    // string must include its quotes: "\"hi\"" gives "content":"hi". The role is "x" for both
    // kinds of line, which shows that the outer type decides how a line is read.
    return QByteArray(R"({"type":")") + type + R"(","message":{"role":"x","content":)" + content +
           "}}";
}

QByteArray assistantLine(const char* blocks) {
    return messageLine("assistant", blocks);
}

QByteArray userLine(const char* content) {
    return messageLine("user", content);
}

} // namespace

// Both table tests feed one line at a time to a free function, so no state carries over between
// rows. parseClaudeLine() is compared through a text form of its events, parseClaudePartialDelta()
// through the optional fragment it returns.
class ClaudeLineDecoderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The events column holds one text per event in the order they must come out, and an empty
    // list means the line is dropped without any event. The flag matters for the text of user
    // lines; tool results come through with it off.
    void parseLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("includeUserText");
        QTest::addColumn<QStringList>("events");

        // System lines.
        QTest::newRow("init")
            << QByteArray(R"({"type":"system","subtype":"init","session_id":)"
                          R"("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","model":"sonnet",)"
                          R"("tools":["Read","Bash"],"cwd":"/x"})")
            << false
            << QStringList{u"init(0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0, sonnet, [Read,Bash])"_s};
        // An unusable session id doesn't cost the event: a fresh id takes its place and the model
        // is still reported.
        QTest::newRow("init, session id no UUID")
            << QByteArray(R"({"type":"system","subtype":"init","session_id":"s-1","model":"m"})")
            << false << QStringList{u"init(<fresh>, m, [])"_s};
        // A missing model and one of the wrong type both read as "unknown".
        QTest::newRow("init, session id a number, model absent")
            << QByteArray(R"({"type":"system","subtype":"init","session_id":7})") << false
            << QStringList{u"init(<fresh>, unknown, [])"_s};
        QTest::newRow("init, model of another type")
            << QByteArray(R"({"type":"system","subtype":"init","model":["sonnet"]})") << false
            << QStringList{u"init(<fresh>, unknown, [])"_s};
        // The list is taken whole or not at all: the single 3 empties it, rather than leaving Read
        // and Bash.
        QTest::newRow("init, a number among the tools")
            << QByteArray(
                   R"({"type":"system","subtype":"init","model":"m","tools":["Read",3,"Bash"]})")
            << false << QStringList{u"init(<fresh>, m, [])"_s};
        QTest::newRow("init, tools a string")
            << QByteArray(R"({"type":"system","subtype":"init","model":"m","tools":"Read"})")
            << false << QStringList{u"init(<fresh>, m, [])"_s};
        QTest::newRow("system of another subtype")
            << QByteArray(R"({"type":"system","subtype":"compact","model":"m"})") << false
            << QStringList();
        QTest::newRow("system without subtype")
            << QByteArray(R"({"type":"system","model":"m"})") << false << QStringList();

        // Assistant lines.
        QTest::newRow("text, then a tool call, in block order")
            << assistantLine(R"([{"type":"text","text":"Looking."},)"
                             R"({"type":"tool_use","id":"toolu_1","name":"Read",)"
                             R"("input":{"path":"/a","limit":2}}])")
            << false
            << QStringList{
                   u"assistant(Looking.)"_s,
                   u"toolUse(toolu_1, Read, {\n  \"limit\" : 2,\n  \"path\" : \"/a\"\n})"_s};
        // The reverse of the row before, so a decoder that gathered all texts ahead of the tool
        // calls would fail one of the two.
        QTest::newRow("tool call first")
            << assistantLine(R"([{"type":"tool_use","id":"t","name":"Bash","input":{}},)"
                             R"({"type":"text","text":"Done."}])")
            << false << QStringList{u"toolUse(t, Bash, {})"_s, u"assistant(Done.)"_s};
        // Object keys are sorted at every depth, so b, a becomes a, b and the inner d, c becomes
        // c, d. Array elements keep their order. The result is indented by two spaces per level
        // with a space on both sides of the colon, and the texts must match to the character.
        QTest::newRow("input keys b then a, nested")
            << assistantLine(R"([{"type":"tool_use","id":"t","name":"E","input":)"
                             R"({"b":[1,{"d":true,"c":null}],"a":"x"}}])")
            << false
            << QStringList{u"toolUse(t, E, {\n  \"a\" : \"x\",\n  \"b\" : [\n    1,\n    {\n"
                           u"      \"c\" : null,\n      \"d\" : true\n    }\n  ]\n})"_s};
        QTest::newRow("input an array")
            << assistantLine(R"([{"type":"tool_use","id":"t","name":"E","input":["x"]}])") << false
            << QStringList{u"toolUse(t, E, [\n  \"x\"\n])"_s};
        // Objects and arrays are printed as they are; a scalar, null or absent input becomes "{}",
        // so the event carries a JSON container in these cases too.
        QTest::newRow("input a scalar")
            << assistantLine(R"([{"type":"tool_use","id":"t","name":"E","input":"rm"}])") << false
            << QStringList{u"toolUse(t, E, {})"_s};
        QTest::newRow("input null")
            << assistantLine(R"([{"type":"tool_use","id":"t","name":"E","input":null}])") << false
            << QStringList{u"toolUse(t, E, {})"_s};
        // A tool call is kept even when it has no details: a fresh UUID stands in for the id and
        // "?" for the name.
        QTest::newRow("tool call with nothing but its type")
            << assistantLine(R"([{"type":"tool_use"}])") << false
            << QStringList{u"toolUse(<fresh-uuid>, ?, {})"_s};
        QTest::newRow("tool call with id and name of other types")
            << assistantLine(R"([{"type":"tool_use","id":5,"name":false}])") << false
            << QStringList{u"toolUse(<fresh-uuid>, ?, {})"_s};
        // These four UTF-8 bytes are U+1F600, which takes two UTF-16 units in a QString. The
        // character must appear itself in the printed input, neither split nor written as an
        // escape.
        QTest::newRow("input beyond the basic plane")
            << assistantLine("[{\"type\":\"tool_use\",\"id\":\"t\",\"name\":\"E\","
                             "\"input\":{\"s\":\"\xf0\x9f\x98\x80\"}}]")
            << false << QStringList{u"toolUse(t, E, {\n  \"s\" : \"\U0001F600\"\n})"_s};
        QTest::newRow("input with a lone surrogate")
            << assistantLine("[{\"type\":\"tool_use\",\"id\":\"t\",\"name\":\"E\",\"input\":"
                             "{\"s\":\"\\ud800\"}}]")
            << false << QStringList{u"toolUse(t, E, {})"_s};
        // No empty assistant event is made: each of these three blocks is skipped.
        QTest::newRow("empty text, missing text, text of another type")
            << assistantLine(
                   R"([{"type":"text","text":""},{"type":"text"},{"type":"text","text":1}])")
            << false << QStringList();
        // Block types are compared with case, so "TEXT" is as unknown as "thinking". Unknown
        // blocks are skipped one by one and don't stop the text block after them.
        QTest::newRow("other block types")
            << assistantLine(R"([{"type":"thinking","thinking":"hm"},{"text":"untyped"},)"
                             R"({"type":"TEXT","text":"upper"},{"type":"text","text":"kept"}])")
            << false << QStringList{u"assistant(kept)"_s};
        // A plain string is accepted as content on user lines but not here.
        QTest::newRow("content a string") << assistantLine("\"plain\"") << false << QStringList();
        // Unlike an unknown block, an element that is no object voids the entire list, so even the
        // good block "a" gives nothing.
        QTest::newRow("content holding a string among objects")
            << assistantLine(R"([{"type":"text","text":"a"},"b"])") << false << QStringList();
        QTest::newRow("message not an object")
            << QByteArray(R"({"type":"assistant","message":"hi"})") << false << QStringList();
        QTest::newRow("no message")
            << QByteArray(R"({"type":"assistant"})") << false << QStringList();

        // User lines.
        QTest::newRow("string content, with user text")
            << userLine("\"Fix the build\"") << true << QStringList{u"user(Fix the build)"_s};
        // The same line as the row before with the flag off, so the flag alone accounts for the
        // missing event.
        QTest::newRow("string content, without user text")
            << userLine("\"Fix the build\"") << false << QStringList();
        QTest::newRow("empty string content") << userLine("\"\"") << true << QStringList();
        // Text blocks are not joined: each non-empty one becomes an event of its own, and the
        // empty one between them leaves no gap.
        QTest::newRow("text blocks, with user text")
            << userLine(R"([{"type":"text","text":"one"},{"type":"text","text":""},)"
                        R"({"type":"text","text":"two"}])")
            << true << QStringList{u"user(one)"_s, u"user(two)"_s};
        QTest::newRow("text blocks, without user text")
            << userLine(R"([{"type":"text","text":"one"}])") << false << QStringList();
        // The parts are joined with a line feed. The image part has no text and adds no blank
        // line, while the part of type "other" counts because its text is taken whatever its type:
        // alpha, nothing, beta gives "alpha\nbeta".
        QTest::newRow("tool result of three parts")
            << userLine(R"([{"type":"tool_result","tool_use_id":"t1","content":)"
                        R"([{"type":"text","text":"alpha"},{"type":"image"},)"
                        R"({"type":"other","text":"beta"}]}])")
            << false << QStringList{u"toolResult(t1, alpha\nbeta)"_s};
        QTest::newRow("tool result failed")
            << userLine(R"([{"type":"tool_result","tool_use_id":"t1","content":"no such file",)"
                        R"("is_error":true}])")
            << false << QStringList{u"toolResult(t1, no such file, error)"_s};
        // Only the JSON value true marks a failure; the number 1 is treated as if the key were
        // absent.
        QTest::newRow("tool result, is_error of another type")
            << userLine(R"([{"type":"tool_result","tool_use_id":"t1","content":"x","is_error":1}])")
            << false << QStringList{u"toolResult(t1, x)"_s};
        // The event is still sent with empty text, so a listener learns that call t1 has ended
        // even though there is nothing to show.
        QTest::newRow("tool result without content")
            << userLine(R"([{"type":"tool_result","tool_use_id":"t1"}])") << false
            << QStringList{u"toolResult(t1, )"_s};
        QTest::newRow("tool result content a number")
            << userLine(R"([{"type":"tool_result","tool_use_id":"t1","content":4}])") << false
            << QStringList{u"toolResult(t1, )"_s};
        // The all-or-nothing rule for lists holds here too: "b" discards the text "a". Only the
        // text is lost, as the event itself remains.
        QTest::newRow("tool result content holding a string")
            << userLine(
                   R"([{"type":"tool_result","tool_use_id":"t1","content":[{"text":"a"},"b"]}])")
            << false << QStringList{u"toolResult(t1, )"_s};
        // A result without a string id is dropped, where a tool call would get a fresh one: an
        // invented id could match no earlier call.
        QTest::newRow("tool result without its id")
            << userLine(R"([{"type":"tool_result","content":"x"},)"
                        R"({"type":"tool_result","tool_use_id":2,"content":"y"}])")
            << false << QStringList();
        QTest::newRow("text and tool result, in block order")
            << userLine(R"([{"type":"tool_result","tool_use_id":"t1","content":"ok"},)"
                        R"({"type":"text","text":"next"}])")
            << true << QStringList{u"toolResult(t1, ok)"_s, u"user(next)"_s};
        // Content may be a string or an array. A lone block that isn't wrapped in an array gives
        // nothing, even with user text wanted.
        QTest::newRow("user content an object")
            << userLine(R"({"type":"text","text":"x"})") << true << QStringList();

        // Result lines.
        QTest::newRow("result with every figure")
            << QByteArray(R"({"type":"result","subtype":"success","stop_reason":"end_turn",)"
                          R"("total_cost_usd":0.25,"duration_ms":1234,)"
                          R"("usage":{"input_tokens":10,"output_tokens":20.0}})")
            << false << QStringList{u"completion(end_turn, 0.25, 1234, 10, 20)"_s};
        // The fields are the reason, cost, duration, input tokens and output tokens, with "-" for
        // a figure that is absent. The reason is taken from stop_reason, then from subtype, and is
        // "completed" if neither is a string.
        QTest::newRow("result, subtype only")
            << QByteArray(R"({"type":"result","subtype":"success"})") << false
            << QStringList{u"completion(success, -, -, -, -)"_s};
        QTest::newRow("result, stop reason of another type")
            << QByteArray(R"({"type":"result","subtype":"error_max_turns","stop_reason":null})")
            << false << QStringList{u"completion(error_max_turns, -, -, -, -)"_s};
        QTest::newRow("result, neither") << QByteArray(R"({"type":"result"})") << false
                                         << QStringList{u"completion(completed, -, -, -, -)"_s};
        // Each figure is judged alone. 1234.5 is not a whole number and the quoted "0.1" and "10"
        // are not numbers, so they are left out, whereas 20.0 in the first result row counts as
        // 20. Negative values aren't filtered, so -3 passes.
        QTest::newRow("result, fractional duration and wrong types")
            << QByteArray(R"({"type":"result","duration_ms":1234.5,"total_cost_usd":"0.1",)"
                          R"("usage":{"input_tokens":"10","output_tokens":-3}})")
            << false << QStringList{u"completion(completed, -, -, -, -3)"_s};
        // An unusable usage value costs just the two token counts; the cost beside it is kept.
        QTest::newRow("result, usage not an object")
            << QByteArray(R"({"type":"result","total_cost_usd":1,"usage":[10,20]})") << false
            << QStringList{u"completion(completed, 1, -, -, -)"_s};

        // Lines that give nothing, and the line end.
        QTest::newRow("stream event")
            << QByteArray(R"({"type":"stream_event","event":{"type":"content_block_delta",)"
                          R"("index":0,"delta":{"type":"text_delta","text":"Hi"}}})")
            << true << QStringList();
        // The line type is matched with case, so "User" is unknown and its content is ignored even
        // with user text wanted.
        QTest::newRow("another type")
            << QByteArray(R"({"type":"User","message":{"content":"x"}})") << true << QStringList();
        QTest::newRow("no type") << QByteArray(R"({"message":{"content":"x"}})") << true
                                 << QStringList();
        QTest::newRow("type of another type")
            << QByteArray(R"({"type":["user"]})") << true << QStringList();
        // An array isn't searched for events, although the object inside it would be a valid
        // result line by itself.
        QTest::newRow("an array") << QByteArray(R"([{"type":"result"}])") << true << QStringList();
        QTest::newRow("a scalar") << QByteArray("5") << true << QStringList();
        QTest::newRow("malformed") << QByteArray("{\"type\":\"result\"") << true << QStringList();
        // A line must hold exactly one JSON value. The second object makes the whole line invalid,
        // so the first doesn't give a completion either.
        QTest::newRow("two objects")
            << QByteArray(R"({"type":"result"} {"type":"result"})") << true << QStringList();
        QTest::newRow("empty") << QByteArray() << true << QStringList();
        QTest::newRow("trailing carriage return")
            << QByteArray("{\"type\":\"result\",\"subtype\":\"success\"}\r") << true
            << QStringList{u"completion(success, -, -, -, -)"_s};
    }

    // Every event has a fresh id of its own, and those with a time all carry
    // the one time the caller read for the line.
    void parseLine() {
        QFETCH(QByteArray, line);
        QFETCH(bool, includeUserText);
        QFETCH(QStringList, events);
        const QList<AgentEvent> decoded = Orv::parseClaudeLine(line, includeUserText, decodedAt);
        // Comparing the whole list fixes the number and order of the events as well as their
        // fields. The known session id is handed over so that it can be told from a fresh one.
        QCOMPARE(Orv::Testing::describeEvents(decoded, knownSession), events);
        // A set drops duplicates, so its size equals the number of events only if no two share an
        // id. For a line without events both are 0.
        QSet<QUuid> ids;
        for (const AgentEvent& event : decoded) {
            QVERIFY(!event.id().isNull());
            ids.insert(event.id());
            // Not every kind of event carries a time, so the comparison is made only where there
            // is one.
            if (const auto at = event.at())
                QCOMPARE(*at, decodedAt);
        }
        QCOMPARE(ids.size(), decoded.size());
    }

    // Fallback ids are fresh for every block.
    void freshIdsDiffer() {
        const QByteArray line = assistantLine(R"([{"type":"tool_use"},{"type":"tool_use"}])");
        const QList<AgentEvent> events = Orv::parseClaudeLine(line, false, decodedAt);
        // Checked before the list is indexed, since QCOMPARE leaves the test on failure and an
        // access past the end would abort the program.
        QCOMPARE(events.size(), 2);
        QVERIFY(events[0].as<AgentEvent::ToolUse>()->toolUseID !=
                events[1].as<AgentEvent::ToolUse>()->toolUseID);
    }

    // These rows cover the lines that parseClaudeLine() answers with no events. A row expects a
    // fragment only for a content_block_delta with a whole index and a text_delta whose text is a
    // non-empty string; each rejected row breaks some part of that.
    void partialDelta_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<qint64>("blockIndex"); // -1: no fragment
        QTest::addColumn<QString>("text");
        // The event is inserted as raw JSON. The extra session_id key is there to be ignored, as
        // it has no counterpart in the fragment.
        const auto streamLine = [](const char* event) -> QByteArray {
            return QByteArray(R"({"type":"stream_event","session_id":"s","event":)") + event + "}";
        };
        QTest::newRow("text delta") << streamLine(R"({"type":"content_block_delta","index":2,)"
                                                  R"("delta":{"type":"text_delta","text":"Hel"}})")
                                    << qint64(2) << u"Hel"_s;
        // JSON has one number type, so 1.0 is the same index as 1, while 0.5 further down is
        // refused and not rounded. The text is a single space, which must neither be trimmed nor
        // taken for empty.
        QTest::newRow("integral index written as a fraction")
            << streamLine(R"({"type":"content_block_delta","index":1.0,)"
                          R"("delta":{"type":"text_delta","text":" "}})")
            << qint64(1) << u" "_s;
        // A line cut at the line feed still ends in a carriage return if the tool wrote both, and
        // it must parse the same as without it.
        QTest::newRow("trailing carriage return")
            << streamLine(R"({"type":"content_block_delta","index":0,)"
                          R"("delta":{"type":"text_delta","text":"x"}})") +
                   "\r"
            << qint64(0) << u"x"_s;
        QTest::newRow("empty text") << streamLine(R"({"type":"content_block_delta","index":0,)"
                                                  R"("delta":{"type":"text_delta","text":""}})")
                                    << qint64(-1) << QString();
        // Escaped twice: once for C++ and once for JSON. The partial_json value is {"a", a piece
        // of a tool's input that must not be shown as answer text.
        QTest::newRow("tool input delta")
            << streamLine(
                   R"({"type":"content_block_delta","index":1,)"
                   "\"delta\":{\"type\":\"input_json_delta\",\"partial_json\":\"{\\\"a\\\"\"}}")
            << qint64(-1) << QString();
        QTest::newRow("fractional index")
            << streamLine(R"({"type":"content_block_delta","index":0.5,)"
                          R"("delta":{"type":"text_delta","text":"x"}})")
            << qint64(-1) << QString();
        QTest::newRow("index as text") << streamLine(R"({"type":"content_block_delta","index":"0",)"
                                                     R"("delta":{"type":"text_delta","text":"x"}})")
                                       << qint64(-1) << QString();
        // The delta inside is valid, so the refusal rests on the event type alone.
        QTest::newRow("block start") << streamLine(R"({"type":"content_block_start","index":0,)"
                                                   R"("delta":{"type":"text_delta","text":"x"}})")
                                     << qint64(-1) << QString();
        QTest::newRow("no delta") << streamLine(R"({"type":"content_block_delta","index":0})")
                                  << qint64(-1) << QString();
        QTest::newRow("text of another type")
            << streamLine(R"({"type":"content_block_delta","index":0,)"
                          R"("delta":{"type":"text_delta","text":7}})")
            << qint64(-1) << QString();
        QTest::newRow("event not an object")
            << streamLine("\"content_block_delta\"") << qint64(-1) << QString();
        // A complete assistant text belongs to parseClaudeLine(). Giving it here too would deliver
        // the same text a second time.
        QTest::newRow("an assistant line")
            << assistantLine(R"([{"type":"text","text":"x"}])") << qint64(-1) << QString();
        QTest::newRow("malformed") << QByteArray(R"({"event":)") << qint64(-1) << QString();
    }

    void partialDelta() {
        QFETCH(QByteArray, line);
        QFETCH(qint64, blockIndex);
        QFETCH(QString, text);
        const std::optional<PartialTextDelta> delta = Orv::parseClaudePartialDelta(line);
        // Indexes in the table start at 0, which leaves -1 free to mean no fragment. In the other
        // branch the index and the text must both match.
        if (blockIndex < 0)
            QCOMPARE(delta, std::nullopt);
        else
            QCOMPARE(delta, std::optional(PartialTextDelta{blockIndex, text}));
    }
};

ORV_TEST_MAIN(ClaudeLineDecoderTest)
#include "tst_ClaudeLineDecoder.moc"
