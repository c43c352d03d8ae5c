// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Timeline/TranscriptText.h"
#include "Agents/Sessions/AgentSession.h"
#include "GermanCLocale.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"

#include <memory>

using namespace Orv;
using namespace Qt::StringLiterals;
using Orv::Testing::GermanCLocale;

namespace {

// Replays scripted conversations into an agent session and compares the plain text written for it
// with an exact expected string. Each table row pairs a list of steps with its text; play() turns
// the steps into runs and events in order, and the test slot then writes the transcript twice,
// before and after switching the C locale. The session keeps this fixed id, so the heading can be
// spelled out in the expectation.
const QUuid conversation(u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"_s);

// One step of a scripted conversation: a new run with its prompt, or an
// event appended to the last run.
struct Step {
    // Each step sets one of the two fields. play() looks at the prompt first and otherwise
    // dereferences the event unchecked, so a step with neither must not be built.
    std::optional<QString> prompt;
    std::optional<AgentEvent::Kind> event;
};
using Script = QList<Step>;

Step prompt(const QString& text) {
    return {text, std::nullopt};
}
Step appended(AgentEvent::Kind kind) {
    return {std::nullopt, std::move(kind)};
}

// Takes the duration before the cost, while the event's own fields run cost first; the return line
// swaps them. An argument left empty stands for a figure the agent did not report.
AgentEvent::Completion completion(std::optional<qint64> durationMs, std::optional<double> cost,
                                  std::optional<qint64> input = {},
                                  std::optional<qint64> output = {}) {
    return {u"end_turn"_s, cost, durationMs, input, output};
}

std::unique_ptr<AgentSession> play(const Script& script, FakeClock& clock) {
    Agent agent = Agent::codex();
    agent.displayName = u"Codex"_s;
    auto session = std::make_unique<AgentSession>(agent, conversation, clock.now(), clock);
    for (const Step& step : script) {
        // The optional is tested, not the string, so an empty prompt would still begin a run. An
        // event goes to the session's last run, so a script starts with a prompt.
        if (step.prompt)
            session->beginRun(*step.prompt);
        else
            session->appendEvent(AgentEvent::make(*step.event));
    }
    return session;
}

} // namespace

Q_DECLARE_METATYPE(Script)

// The plain-text transcript, byte for byte.
class TranscriptTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transcript_data() {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("text");
        const QDateTime at = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        // The id comes out in lower case and without braces, although the constant is written with
        // both. The heading has no line break at its end: whatever follows brings its own.
        const QString header = u"# Codex — 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"_s;

        QTest::newRow("no runs") << Script{} << header;
        // 500 ms is written as 0.5s and 12345 ms as 12.3s; costs keep four decimals, so 1.5
        // becomes $1.5000. A tool's result follows its call after a single line break, other parts
        // after a blank line.
        QTest::newRow("two runs, every event")
            << Script{prompt(u"Fix the build"_s),
                      appended(AgentEvent::SessionInit{
                          conversation, u"gpt-5"_s, {u"Bash"_s, u"Read"_s}}),
                      appended(
                          AgentEvent::ToolUse{u"t1"_s, u"Bash"_s, uR"({"command":"make"})"_s, at}),
                      appended(AgentEvent::ToolResult{u"t1"_s, u"ok"_s, false, at}),
                      appended(AgentEvent::AssistantText{u"Fixed **it**."_s, at}),
                      appended(completion(500, 0.0123, 1200, 340)),
                      prompt(u"And the tests?"_s),
                      appended(AgentEvent::StreamError{u"connection lost"_s, at}),
                      appended(completion(12345, 1.5))}
            << header + u"\n\nYou:\nFix the build\n[gpt-5 · 2 tools]\n\n[tool: Bash]\n"
                        u"{\"command\":\"make\"}\n[tool result]\nok\n\nCodex:\nFixed **it**.\n"
                        u"\n— 0.5s · $0.0123 · 1200 in / 340 out\n\nYou:\nAnd the tests?\n"
                        u"\n[error] connection lost\n\n— 12.3s · $1.5000"_s;
        QTest::newRow("one tool is still written tools")
            << Script{prompt(u"Hi"_s),
                      appended(AgentEvent::SessionInit{conversation, u"m"_s, {u"Bash"_s}})}
            << header + u"\n\nYou:\nHi\n[m · 1 tools]"_s;
        // Each missing figure, duration and cost, is written as a dash; the first dash is the
        // line's own lead.
        QTest::newRow("completion without figures")
            << Script{prompt(u"Hi"_s), appended(completion({}, {}))}
            << header + u"\n\nYou:\nHi\n\n— — · —"_s;
        // Token counts are written as a pair: with 10 in and no output count, the whole part is
        // dropped.
        QTest::newRow("only one token count")
            << Script{prompt(u"Hi"_s), appended(completion(4200, {}, 10, {}))}
            << header + u"\n\nYou:\nHi\n\n— 4.2s · —"_s;
        // The result for t9 answers no call in the run and is written all the same, straight after
        // the one before it.
        QTest::newRow("tool error after its use, unmatched result")
            << Script{prompt(u"Hi"_s),
                      appended(AgentEvent::ToolUse{u"t1"_s, u"Read"_s, u"{}"_s, at}),
                      appended(AgentEvent::ToolResult{u"t1"_s, u"denied"_s, true, at}),
                      appended(AgentEvent::ToolResult{u"t9"_s, u"stray"_s, false, at})}
            << header + u"\n\nYou:\nHi\n\n[tool: Read]\n{}\n[tool error]\ndenied\n"
                        u"[tool result]\nstray"_s;
        // Nothing is trimmed: the prompt's own closing line break and the two that open the next
        // part make three before the answer.
        QTest::newRow("texts keep their own line breaks")
            << Script{prompt(u"  two\nlines  \n"_s),
                      appended(AgentEvent::AssistantText{u"a\n\n```\ncode\n```\n"_s, at})}
            << header + u"\n\nYou:\n  two\nlines  \n\n\nCodex:\na\n\n```\ncode\n```\n"_s;
    }
    void transcript() {
        QFETCH(Script, script);
        QFETCH(QString, text);
        FakeClock clock;
        const auto session = play(script, clock);
        QCOMPARE(transcriptText(*session), text);
        // The C library's locale is the user's: a decimal comma there
        // changes nothing.
        const GermanCLocale german;
        // Without this check the second comparison would pass without testing anything where the
        // German locale could not be set.
        QVERIFY(german.isActive());
        QCOMPARE(transcriptText(*session), text);
    }
};

ORV_TEST_MAIN(TranscriptTextTest)
#include "tst_TranscriptText.moc"
