// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/ToolUsePresenter.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
using Orv::AgentEvent;
using Orv::ToolUsePresenter;
using Orv::ToolUseTodo;

namespace {

// Checks the texts and states that ToolUsePresenter derives from a tool's name, its JSON input and
// an optional ending event. Qt Test runs each slot that has a _data partner once per row of that
// partner's table, and the slot fetches the columns back by name. A presenter built without an
// event is a running call; toolResult() makes the event for a call that ended with an output. The
// slots share only constants and build their own presenters, so they need no set order.
AgentEvent toolResult(const QString& output, bool isError = false) {
    return AgentEvent::make(AgentEvent::ToolResult{u"toolu_1"_s, output, isError, {}});
}

// This one character has two roles: it closes a running summary and it marks a cut. A running
// summary that was also cut therefore ends in two of them.
const QString ellipsis = u"…"_s;

// JSON text from a UTF-8 literal.
QString json(const char* text) {
    // Inputs pass through two layers of escapes: \\n in the C++ literal reaches the parser as the
    // JSON escape \n, and becomes a line feed only once the JSON is decoded.
    return QString::fromUtf8(text);
}

} // namespace

class ToolUsePresenterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Icon, running and past summary, input detail and whether the row opens,
    // for every named tool and the fallbacks.
    void summaries_data() {
        // Rows stream their values in the order the columns are added here, so a new column needs
        // a value at the same place in every row.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("past");
        QTest::addColumn<QString>("detail"); // "<none>" for none
        // A QString column cannot hold a missing optional, and an empty detail is a valid result
        // of its own (see the Edit row), so a marker text has to stand for "no detail".
        const QString none = u"<none>"_s;
        // The description wins over the command in the summary, while the detail stays the command
        // itself.
        QTest::newRow("Bash, description")
            << u"Bash"_s << json("{\"command\":\"ls -la\",\"description\":\"List files\"}")
            << u"terminal"_s << u"Running List files…"_s << u"Ran List files"_s << u"ls -la"_s;
        // An empty description counts as missing, so the summary falls back to the command.
        QTest::newRow("Bash, empty description")
            << u"Bash"_s << json("{\"command\":\"ls\",\"description\":\"\"}") << u"terminal"_s
            << u"Running ls…"_s << u"Ran ls"_s << u"ls"_s;
        // The summary must stay on one line, so the line feed turns into a space there; the detail
        // keeps it.
        QTest::newRow("Bash, two lines")
            << u"Bash"_s << json("{\"command\":\"cd src\\nmake\"}") << u"terminal"_s
            << u"Running cd src make…"_s << u"Ran cd src make"_s << u"cd src\nmake"_s;
        // Exactly at the limit: 60 characters pass uncut, so the running form has only its own
        // closing ellipsis.
        QTest::newRow("Bash, 60 characters")
            << u"Bash"_s << json("{\"command\":\"") + QString(60, u'x') + u"\"}"_s << u"terminal"_s
            << u"Running "_s + QString(60, u'x') + ellipsis << u"Ran "_s + QString(60, u'x')
            << QString(60, u'x');
        // One past the limit: the summary keeps 60 characters and gains a cut mark. The running
        // form then adds its own ellipsis after that mark, while the detail keeps all 61
        // characters.
        QTest::newRow("Bash, 61 characters")
            << u"Bash"_s << json("{\"command\":\"") + QString(61, u'y') + u"\"}"_s << u"terminal"_s
            << u"Running "_s + QString(60, u'y') + ellipsis + ellipsis
            << u"Ran "_s + QString(60, u'y') + ellipsis << QString(61, u'y');
        // 59 letters, then an emoji of four code units: the cut keeps it whole.
        const QString emoji = u"👩‍💻"_s;
        // A cut at 60 code units would fall inside the emoji and leave a broken character. The
        // summary keeps the emoji whole and drops only "tail".
        QTest::newRow("Bash, cut after an emoji")
            << u"Bash"_s << json("{\"command\":\"") + QString(59, u'z') + emoji + u"tail\"}"_s
            << u"terminal"_s << u"Running "_s + QString(59, u'z') + emoji + ellipsis + ellipsis
            << u"Ran "_s + QString(59, u'z') + emoji + ellipsis
            << QString(59, u'z') + emoji + u"tail"_s;
        QTest::newRow("Bash, no command") << u"Bash"_s << u"{}"_s << u"terminal"_s
                                          << u"Running command…"_s << u"Ran command"_s << none;
        // A number is not converted to text: a member of the wrong type is treated like a missing
        // one, in the summary and in the detail.
        QTest::newRow("Bash, command a number")
            << u"Bash"_s << json("{\"command\":12}") << u"terminal"_s << u"Running command…"_s
            << u"Ran command"_s << none;
        QTest::newRow("Read") << u"Read"_s << json("{\"file_path\":\"/a/b/notes.md\"}")
                              << u"doc.text"_s << u"Reading notes.md…"_s << u"Read notes.md"_s
                              << none;
        // An empty path gives the same fallback word as a missing one, not a blank name.
        QTest::newRow("Read, empty path")
            << u"Read"_s << json("{\"file_path\":\"\"}") << u"doc.text"_s << u"Reading file…"_s
            << u"Read file"_s << none;
        QTest::newRow("Read, no input") << u"Read"_s << u"{}"_s << u"doc.text"_s
                                        << u"Reading file…"_s << u"Read file"_s << none;
        // The trailing slash must not yield an empty name, so the last segment that has text is
        // shown.
        QTest::newRow("Read, a folder") << u"Read"_s << json("{\"file_path\":\"/a/b/\"}")
                                        << u"doc.text"_s << u"Reading b…"_s << u"Read b"_s << none;
        // The root has no last segment to show, so the path itself stands in for the name.
        QTest::newRow("Read, the root") << u"Read"_s << json("{\"file_path\":\"/\"}")
                                        << u"doc.text"_s << u"Reading /…"_s << u"Read /"_s << none;
        // The detail is the content to be written; the path appears only through its file name in
        // the summary.
        QTest::newRow("Write") << u"Write"_s
                               << json("{\"file_path\":\"x.txt\",\"content\":\"hi\\nthere\"}")
                               << u"square.and.pencil"_s << u"Writing x.txt…"_s << u"Wrote x.txt"_s
                               << u"hi\nthere"_s;
        // new_string is present but empty, so the detail is an empty string and not a missing one,
        // and the row still opens.
        QTest::newRow("Edit") << u"Edit"_s
                              << json("{\"file_path\":\"/s/a.cpp\",\"new_string\":\"\"}")
                              << u"pencil"_s << u"Editing a.cpp…"_s << u"Edited a.cpp"_s
                              << QString();
        // Unlike Edit, this tool takes no detail from new_string, even when the input has one.
        QTest::newRow("MultiEdit")
            << u"MultiEdit"_s << json("{\"file_path\":\"/s/b.cpp\",\"new_string\":\"x\"}")
            << u"pencil.and.list.clipboard"_s << u"Editing b.cpp…"_s << u"Edited b.cpp"_s << none;
        QTest::newRow("Grep") << u"Grep"_s << json("{\"pattern\":\"TODO\"}") << u"magnifyingglass"_s
                              << u"Searching for \"TODO\"…"_s << u"Searched for \"TODO\""_s << none;
        // A missing pattern leaves empty quotes, whereas Bash and Read put a general word in place
        // of the missing value.
        QTest::newRow("Grep, no pattern")
            << u"Grep"_s << u"{}"_s << u"magnifyingglass"_s << u"Searching for \"\"…"_s
            << u"Searched for \"\""_s << none;
        // The two forms differ in more than the verb: only the past one says "files matching", so
        // one cannot be built from the other by swapping a word.
        QTest::newRow("Glob") << u"Glob"_s << json("{\"pattern\":\"**/*.h\"}")
                              << u"folder.fill.badge.questionmark"_s << u"Finding **/*.h…"_s
                              << u"Found files matching **/*.h"_s << none;
        QTest::newRow("WebSearch")
            << u"WebSearch"_s << json("{\"query\":\"qt 6\"}") << u"globe"_s
            << u"Searching the web for \"qt 6\"…"_s << u"Searched the web for \"qt 6\""_s << none;
        // The summary shows just the host, and the detail keeps the full URL.
        QTest::newRow("WebFetch") << u"WebFetch"_s << json("{\"url\":\"https://doc.qt.io/qt-6/\"}")
                                  << u"arrow.down.circle"_s << u"Fetching doc.qt.io…"_s
                                  << u"Fetched doc.qt.io"_s << u"https://doc.qt.io/qt-6/"_s;
        // A file URL has no host, so the summary falls back to "url"; the detail does not depend
        // on the host and is kept.
        QTest::newRow("WebFetch, no host")
            << u"WebFetch"_s << json("{\"url\":\"file:///etc/hosts\"}") << u"arrow.down.circle"_s
            << u"Fetching url…"_s << u"Fetched url"_s << u"file:///etc/hosts"_s;
        // The space in the host name leaves no host to show. The detail is the raw text, so it
        // survives even when the URL cannot be parsed.
        QTest::newRow("WebFetch, not a URL")
            << u"WebFetch"_s << json("{\"url\":\"http://exa mple.com\"}") << u"arrow.down.circle"_s
            << u"Fetching url…"_s << u"Fetched url"_s << u"http://exa mple.com"_s;
        QTest::newRow("TodoWrite") << u"TodoWrite"_s << json("{\"todos\":[]}") << u"checklist"_s
                                   << u"Updating todos…"_s << u"Updated todos"_s << none;
        QTest::newRow("Task") << u"Task"_s
                              << json("{\"subagent_type\":\"reviewer\",\"prompt\":\"Look\"}")
                              << u"person.crop.circle.badge.checkmark"_s << u"Running reviewer…"_s
                              << u"Ran reviewer"_s << u"Look"_s;
        // An array that holds a string is still the wrong type, so the general word is used; with
        // no prompt there is no detail either.
        QTest::newRow("Task, no type") << u"Task"_s << json("{\"subagent_type\":[\"x\"]}")
                                       << u"person.crop.circle.badge.checkmark"_s
                                       << u"Running subagent…"_s << u"Ran subagent"_s << none;
        QTest::newRow("NotebookEdit")
            << u"NotebookEdit"_s << json("{\"notebook_path\":\"/n/plot.ipynb\"}") << u"book"_s
            << u"Editing notebook plot.ipynb…"_s << u"Edited notebook plot.ipynb"_s << none;
        QTest::newRow("BashOutput") << u"BashOutput"_s << u"{}"_s << u"terminal.fill"_s
                                    << u"Reading shell output…"_s << u"Read shell output"_s << none;
        QTest::newRow("KillShell") << u"KillShell"_s << u"{}"_s << u"stop.circle"_s
                                   << u"Stopping shell…"_s << u"Stopped shell"_s << none;
        QTest::newRow("ExitPlanMode") << u"ExitPlanMode"_s << u"{}"_s << u"checkmark.circle"_s
                                      << u"Submitting plan…"_s << u"Submitted plan"_s << none;
        // The name itself becomes the summary, and "command" is not read, because members have a
        // meaning only for the tools that are known.
        QTest::newRow("unknown tool")
            << u"Foo"_s << json("{\"command\":\"x\"}") << u"wrench.and.screwdriver"_s << u"Foo…"_s
            << u"Foo"_s << none;
        QTest::newRow("names are case-sensitive")
            << u"bash"_s << json("{\"command\":\"x\"}") << u"wrench.and.screwdriver"_s << u"bash…"_s
            << u"bash"_s << none;
        // The object inside the array is not unwrapped: only an object at the top level supplies
        // members.
        QTest::newRow("input an array")
            << u"Read"_s << json("[{\"file_path\":\"/a\"}]") << u"doc.text"_s << u"Reading file…"_s
            << u"Read file"_s << none;
        QTest::newRow("input a scalar") << u"Bash"_s << u"\"ls\""_s << u"terminal"_s
                                        << u"Running command…"_s << u"Ran command"_s << none;
        // The closing brace is missing, so the input gives nothing at all, although the command
        // before the break is complete.
        QTest::newRow("input broken") << u"Bash"_s << json("{\"command\":\"ls\"") << u"terminal"_s
                                      << u"Running command…"_s << u"Ran command"_s << none;
        QTest::newRow("input empty") << u"Write"_s << QString() << u"square.and.pencil"_s
                                     << u"Writing file…"_s << u"Wrote file"_s << none;
    }

    // Each row is checked twice with the same tool and input, first as a running call and then as
    // one ended by assistant text, so both summaries come from one set of data.
    void summaries() {
        QFETCH(QString, tool);
        QFETCH(QString, input);
        QFETCH(QString, icon);
        QFETCH(QString, running);
        QFETCH(QString, past);
        QFETCH(QString, detail);
        const ToolUsePresenter runningCall(tool, input);
        QVERIFY(runningCall.isRunning());
        QCOMPARE(runningCall.icon(), icon);
        QCOMPARE(runningCall.summary(), running);
        // The marker becomes nullopt and any other text, even an empty one, becomes a set
        // optional. That is how the Edit row demands an empty detail instead of a missing one.
        QCOMPARE(runningCall.inputDetail(),
                 detail == u"<none>"_s ? std::nullopt : std::optional(detail));
        QCOMPARE(runningCall.hasDetail(), tool == u"TodoWrite"_s ? true : detail != u"<none>"_s);
        // Any event ends the call; only a tool result brings an output.
        const ToolUsePresenter ended(tool, input,
                                     AgentEvent::make(AgentEvent::AssistantText{u"done"_s, {}}));
        QVERIFY(!ended.isRunning());
        QCOMPARE(ended.summary(), past);
        // QString compares null and empty as equal, so this asks only that there is no text, not
        // which of the two it is.
        QCOMPARE(ended.output(), QString());
        QVERIFY(!ended.isError());
    }

    // An output opens any row; an error result with an empty output opens
    // only with an input detail.
    void results() {
        // This tool and input give no detail, so when the next presenter opens, the result alone
        // must be the cause.
        const ToolUsePresenter foo(u"Foo"_s, u"{}"_s);
        QVERIFY(!foo.hasDetail());
        const ToolUsePresenter answered(u"Foo"_s, u"{}"_s, toolResult(u"ok"_s));
        QVERIFY(answered.hasDetail());
        QCOMPARE(answered.output(), u"ok"_s);
        QCOMPARE(answered.summary(), u"Foo"_s);
        const ToolUsePresenter failedRead(u"Read"_s, u"{}"_s, toolResult(QString(), true));
        QVERIFY(failedRead.isError());
        QVERIFY(!failedRead.hasDetail());
        const ToolUsePresenter failedBash(u"Bash"_s, json("{\"command\":\"false\"}"),
                                          toolResult(QString(), true));
        QVERIFY(failedBash.isError());
        QVERIFY(failedBash.hasDetail());
    }

    // The todo list: only an array of objects; missing members take their
    // fallbacks; "todos" of any type opens the row.
    void todos_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QStringList>("lines"); // marker, space, shown text
        QTest::addColumn<bool>("hasDetail");
        // Only the in_progress entry shows its active form: "Testing" for the second, but "Build"
        // and "Ship" for the others.
        QTest::newRow("three statuses")
            << json("{\"todos\":[{\"content\":\"Build\",\"activeForm\":\"Building\",\"status\":"
                    "\"completed\"},"
                    "{\"content\":\"Test\",\"activeForm\":\"Testing\",\"status\":\"in_progress\"},"
                    "{\"content\":\"Ship\",\"activeForm\":\"Shipping\",\"status\":\"pending\"}]}")
            << true << QStringList{u"☑ Build"_s, u"◉ Testing"_s, u"☐ Ship"_s} << true;
        // A missing or unknown status counts as pending, and an entry in progress without an
        // active form shows its content. The last entry has no content, so only the marker and the
        // space remain.
        QTest::newRow("missing status and active form")
            << json(
                   "{\"todos\":[{\"content\":\"A\"},{\"content\":\"B\",\"status\":\"in_progress\"},"
                   "{\"content\":\"C\",\"status\":\"blocked\"},{\"status\":\"completed\"}]}")
            << true << QStringList{u"☐ A"_s, u"◉ B"_s, u"☐ C"_s, u"☑ "_s} << true;
        // Members of the wrong type act like missing ones and do not reject the list, so the entry
        // is pending with empty text.
        QTest::newRow("members of other types")
            << json("{\"todos\":[{\"content\":5,\"activeForm\":true,\"status\":2}]}") << true
            << QStringList{u"☐ "_s} << true;
        QTest::newRow("empty list") << json("{\"todos\":[]}") << true << QStringList() << true;
        QTest::newRow("todos a string")
            << json("{\"todos\":\"x\"}") << false << QStringList() << true;
        // One bad element rejects the whole list instead of being skipped, so the valid "A" is not
        // shown either.
        QTest::newRow("an element not an object")
            << json("{\"todos\":[{\"content\":\"A\"},\"B\"]}") << false << QStringList() << true;
        QTest::newRow("todos missing") << u"{}"_s << false << QStringList() << false;
    }

    void todos() {
        QFETCH(QString, input);
        QFETCH(bool, hasList);
        QFETCH(QStringList, lines);
        QFETCH(bool, hasDetail);
        const ToolUsePresenter call(u"TodoWrite"_s, input);
        QCOMPARE(call.hasDetail(), hasDetail);
        const std::optional<QList<ToolUseTodo>> todos = call.todos();
        QCOMPARE(todos.has_value(), hasList);
        QStringList shown;
        // value_or() lets rows without a list pass through the same loop: they yield no lines,
        // which matches their empty expectation, and the empty optional is not dereferenced.
        for (const ToolUseTodo& todo : todos.value_or(QList<ToolUseTodo>()))
            shown << todo.marker() + u' ' + todo.shownText();
        QCOMPARE(shown, lines);
        // Other tools have no todo list, whatever their input.
        QVERIFY(!ToolUsePresenter(u"Bash"_s, input).todos());
    }

    // An output is cut to 20 lines and 4,000 characters before any layout.
    void outputCut_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("shown");
        QStringList lines;
        for (int line = 1; line <= 25; ++line)
            lines << QString::number(line);
        QTest::newRow("short") << u"a\nb"_s << u"a\nb"_s;
        // The final line feed does not count as a 21st line with text, so it is dropped without a
        // cut mark.
        QTest::newRow("20 lines and a line feed")
            << lines.mid(0, 20).join(u'\n') + u'\n' << lines.mid(0, 20).join(u'\n');
        QTest::newRow("25 lines") << lines.join(u'\n') << lines.mid(0, 20).join(u'\n') + ellipsis;
        // With no line feed in the text, the line limit cannot apply and the character limit alone
        // must do the cut.
        QTest::newRow("one long line")
            << QString(10'000'000, u'x') << QString(4000, u'x') + ellipsis;
        // The limit counts code units: 3,999 letters and the first emoji's two units make 4,001,
        // so position 4,000 falls inside the pair. The whole pair is left out, which gives 3,999
        // letters and the mark.
        QTest::newRow("a pair at the limit")
            << QString(3999, u'x') + u"😀😀"_s << QString(3999, u'x') + ellipsis;
    }

    void outputCut() {
        QFETCH(QString, output);
        QFETCH(QString, shown);
        // The cut is checked by itself and then through a finished call, so the two ways to reach
        // it cannot drift apart.
        QCOMPARE(ToolUsePresenter::cutOutput(output), shown);
        QCOMPARE(ToolUsePresenter(u"Bash"_s, u"{}"_s, toolResult(output)).shownOutput(), shown);
    }
};

ORV_TEST_MAIN(ToolUsePresenterTest)
#include "tst_ToolUsePresenter.moc"
