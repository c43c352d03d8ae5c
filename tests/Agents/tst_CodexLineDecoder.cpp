// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentEventText.h"
#include "Agents/Runners/CodexLineDecoder.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
using Orv::AgentEvent;

namespace {

// A fixed moment that is not the present, so an event stamped from the system clock instead of the
// argument would show.
const QDateTime decodedAt(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

// An "item.started" or "item.completed" line around the item's members.
QByteArray itemLine(const char* type, const char* itemMembers) {
    // The members are pasted in as raw JSON without outer braces. For example, type "item.started"
    // with members "id":"i" gives {"type":"item.started","item":{"id":"i"}}.
    return QByteArray(R"({"type":")") + type + R"(","item":{)" + itemMembers + "}}";
}

} // namespace

// Feeds single output lines to parseCodexLine, which turns each into one event or none. The rows
// are grouped by line type: started items, completed items, completed turns, and lines that give
// nothing. Events are compared through their text form, so one column covers every kind.
class CodexLineDecoderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("event"); // empty: none

        // A command starts.
        QTest::newRow("command started")
            << itemLine("item.started",
                        R"("id":"item_1","type":"command_execution","command":"ls -la",)"
                        R"("status":"in_progress")")
            << u"toolUse(item_1, codex, ls -la)"_s;
        // The command is plain text that may hold quotes and an unbalanced brace; it must not be
        // parsed a second time.
        QTest::newRow("command started, command not JSON and kept as it is")
            << itemLine("item.started",
                        R"("id":"i","type":"command_execution","command":"bash -lc 'echo {'")")
            << u"toolUse(i, codex, bash -lc 'echo {')"_s;
        // The tool use is still reported, with the word "command" in place of the missing text. A
        // command that is not a string, as in the next row, is treated the same way.
        QTest::newRow("command started without a command")
            << itemLine("item.started", R"("id":"i","type":"command_execution")")
            << u"toolUse(i, codex, command)"_s;
        QTest::newRow("command started, command of another type")
            << itemLine("item.started", R"("id":"i","type":"command_execution","command":["ls"])")
            << u"toolUse(i, codex, command)"_s;
        // An empty id is still a string and is accepted. The next two rows show that an absent id
        // or a number drops the line, as a number is not converted.
        QTest::newRow("command started, empty id")
            << itemLine("item.started", R"("id":"","type":"command_execution","command":"ls")")
            << u"toolUse(, codex, ls)"_s;
        QTest::newRow("command started without an id")
            << itemLine("item.started", R"("type":"command_execution","command":"ls")")
            << QString();
        QTest::newRow("command started, id a number")
            << itemLine("item.started", R"("id":7,"type":"command_execution","command":"ls")")
            << QString();
        // Only commands are reported at their start; a message counts once it has completed.
        QTest::newRow("other item started")
            << itemLine("item.started", R"("id":"i","type":"agent_message","text":"hi")")
            << QString();
        QTest::newRow("started item without a type")
            << itemLine("item.started", R"("id":"i","command":"ls")") << QString();

        // An item completes.
        QTest::newRow("agent message")
            << itemLine("item.completed", R"("id":"m","type":"agent_message","text":"Done.")")
            << u"assistant(Done.)"_s;
        // Unlike a command, a message has no later event to be matched with, so it needs no id.
        QTest::newRow("agent message without an id")
            << itemLine("item.completed", R"("type":"agent_message","text":"Done.")")
            << u"assistant(Done.)"_s;
        // Empty text gives no event at all rather than an empty message, which lets the runner
        // turn to the answer file.
        QTest::newRow("agent message, empty text")
            << itemLine("item.completed", R"("id":"m","type":"agent_message","text":"")")
            << QString();
        QTest::newRow("agent message, text of another type")
            << itemLine("item.completed", R"("id":"m","type":"agent_message","text":null)")
            << QString();
        // The result text is the first string found among "output", "aggregated_output" and
        // "command", in that order, and the word "completed" if there is none. Here "a\nb" wins
        // over "x", and its JSON escape becomes a real line feed.
        QTest::newRow("command completed with output")
            << itemLine("item.completed",
                        R"("id":"c","type":"command_execution","command":"ls","output":"a\nb",)"
                        R"("aggregated_output":"x","exit_code":0)")
            << u"toolResult(c, a\nb)"_s;
        QTest::newRow("command completed, aggregated output only")
            << itemLine("item.completed", R"("id":"c","type":"command_execution","command":"ls",)"
                                          R"("aggregated_output":"a")")
            << u"toolResult(c, a)"_s;
        // The number 1 is not a string, so it is passed over and the aggregated output "a" is
        // used.
        QTest::newRow("command completed, output of another type")
            << itemLine("item.completed", R"("id":"c","type":"command_execution","output":1,)"
                                          R"("aggregated_output":"a")")
            << u"toolResult(c, a)"_s;
        // Being present decides, not being non-empty: a command that printed nothing must not fall
        // through to the next member.
        QTest::newRow("command completed, empty output wins")
            << itemLine("item.completed", R"("id":"c","type":"command_execution","output":"",)"
                                          R"("aggregated_output":"a")")
            << u"toolResult(c, )"_s;
        QTest::newRow("command completed, the command only")
            << itemLine("item.completed", R"("id":"c","type":"command_execution","command":"ls")")
            << u"toolResult(c, ls)"_s;
        // The exit code has no influence on the text, even when it reports a failure.
        QTest::newRow("command completed with none of the three")
            << itemLine("item.completed", R"("id":"c","type":"command_execution","exit_code":1)")
            << u"toolResult(c, completed)"_s;
        // A result without an id could not be matched to its tool use, so the line is dropped
        // although it has output.
        QTest::newRow("command completed without an id")
            << itemLine("item.completed", R"("type":"command_execution","output":"a")")
            << QString();
        QTest::newRow("other item completed")
            << itemLine("item.completed", R"("id":"r","type":"reasoning","text":"hm")")
            << QString();
        QTest::newRow("item not an object")
            << QByteArray(R"({"type":"item.completed","item":"agent_message"})") << QString();
        QTest::newRow("no item") << QByteArray(R"({"type":"item.started"})") << QString();

        // The turn completes.
        QTest::newRow("turn completed with usage")
            << QByteArray(R"({"type":"turn.completed","usage":{"input_tokens":120,)"
                          R"("cached_input_tokens":5,"output_tokens":8.0}})")
            << u"completion(completed, -, -, 120, 8)"_s;
        // An empty usage object is enough for a completion; both counts are simply absent.
        QTest::newRow("turn completed, empty usage")
            << QByteArray(R"({"type":"turn.completed","usage":{}})")
            << u"completion(completed, -, -, -, -)"_s;
        // A bad count is left out on its own and does not cost the completion. 1.5 is not integral
        // and "8" is a string, whereas the number 8.0 in the first turn row is read as 8.
        QTest::newRow("turn completed, counts not integral or not numbers")
            << QByteArray(R"({"type":"turn.completed","usage":{"input_tokens":1.5,)"
                          R"("output_tokens":"8"}})")
            << u"completion(completed, -, -, -, -)"_s;
        // No event here, in contrast to the empty object above. The runner still reports a
        // completion when the process exits with status 0.
        QTest::newRow("turn completed without usage")
            << QByteArray(R"({"type":"turn.completed"})") << QString();
        QTest::newRow("turn completed, usage not an object")
            << QByteArray(R"({"type":"turn.completed","usage":[1,2]})") << QString();

        // Lines that give nothing.
        QTest::newRow("thread started")
            << QByteArray(R"({"type":"thread.started","thread_id":"t"})") << QString();
        // The line's own message is not reported; in the runner's tests errors come from the exit
        // status and standard error.
        QTest::newRow("turn failed")
            << QByteArray(R"({"type":"turn.failed","error":{"message":"x"}})") << QString();
        // Type names are compared with case.
        QTest::newRow("type in another case")
            << itemLine("ITEM.COMPLETED", R"("type":"agent_message","text":"x")") << QString();
        QTest::newRow("type absent")
            << QByteArray(R"({"item":{"type":"agent_message","text":"x"}})") << QString();
        QTest::newRow("empty line") << QByteArray() << QString();
        // Plain text among the JSON lines is ignored, not treated as an error.
        QTest::newRow("not JSON") << QByteArray("Reading prompt from stdin...") << QString();
        QTest::newRow("an array") << QByteArray(R"([{"type":"turn.completed","usage":{}}])")
                                  << QString();
        QTest::newRow("a string") << QByteArray(R"("turn.completed")") << QString();
        // Text after the first object makes the whole line invalid, so the complete first object
        // is not used either.
        QTest::newRow("two objects on one line")
            << QByteArray(R"({"type":"turn.completed","usage":{}}{"type":"x"})") << QString();
        // JSON allows a carriage return as trailing whitespace, so it need not be stripped first.
        QTest::newRow("carriage return before the line feed")
            << QByteArray("{\"type\":\"turn.completed\",\"usage\":{}}\r")
            << u"completion(completed, -, -, -, -)"_s;
    }
    void parseLine() {
        QFETCH(QByteArray, line);
        QFETCH(QString, event);
        const std::optional<AgentEvent> decoded = Orv::parseCodexLine(line, decodedAt);
        // No event is mapped to an empty string, the value that the rows expecting nothing hold.
        QCOMPARE(decoded ? Orv::Testing::describeEvent(*decoded) : QString(), event);
        if (decoded) {
            // Each event needs an id of its own, also when the line carries none, as in "agent
            // message without an id".
            QVERIFY(!decoded->id().isNull());
            // Not every kind of event has to carry a time; where there is one, it must be the
            // moment passed in.
            if (const auto at = decoded->at())
                QCOMPARE(*at, decodedAt);
        }
    }
};

ORV_TEST_MAIN(CodexLineDecoderTest)
#include "tst_CodexLineDecoder.moc"
