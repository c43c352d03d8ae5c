// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentRun.h"
#include "Agents/Sessions/AgentSession.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"

#include <QSignalSpy>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using Orv::Agent;
using Orv::AgentEvent;
using Orv::AgentRun;
using Orv::AgentRunStatus;
using Orv::AgentSession;
using Orv::FakeClock;
using Orv::PartialTextDelta;

namespace {

// Plays scripted steps on a session and compares what an observer can see afterwards: its runs
// rendered as text, the thinking flag, the time of the last event and how often each signal fired.
// Separate tests call setters one by one, create new and reopened sessions, and look at the
// arguments of the append signals. Time comes from a FakeClock set to this constant, so expected
// times can be written as seconds after it. Observers have to be attached before the calls they
// are to count, because a spy misses earlier signals.
const QDateTime start(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);

// Built by hand, so these tests need no definition file. A session for this agent starts with the
// model "haiku", which the model rows of writes_data() rely on.
Agent claudeAgent() {
    Agent agent;
    agent.id = u"orv.agent.helper"_s;
    agent.claudeAgentName = u"helper"_s;
    agent.displayName = u"Helper"_s;
    agent.icon = Orv::ResultIcon::systemSymbol(u"sparkles"_s);
    agent.runtime = Agent::Runtime::Claude;
    agent.modeKeyword = u"helper"_s;
    return agent;
}

// A time as the step that read it: "@3" is three seconds after the start.
QString stepOf(const QDateTime& time) {
    // A time before the start would come out negative, for instance "@-5" for five seconds
    // earlier.
    return u"@"_s + QString::number(start.secsTo(time));
}

// Shows text just for user messages, replies and errors; the other kinds give a bare word. The
// session id in an init event is random, so it could not stand in an expected row.
QString describe(const AgentEvent& event) {
    return std::visit(
        [](const auto& payload) -> QString {
            using T = std::decay_t<decltype(payload)>;
            // The branch is chosen at compile time from the payload's type, with const and the
            // reference stripped by decay_t. The last branch reads payload.message, so a further
            // kind without such a member would not compile until it gets a branch of its own.
            if constexpr (std::is_same_v<T, AgentEvent::SessionInit>)
                return u"init"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::UserMessage>)
                return u"user("_s + payload.text + u")"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::AssistantText>)
                return u"assistant("_s + payload.text + u")"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::ToolUse>)
                return u"toolUse"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::ToolResult>)
                return u"toolResult"_s;
            else if constexpr (std::is_same_v<T, AgentEvent::Completion>)
                return u"completion"_s;
            else
                return u"error("_s + payload.message + u")"_s;
        },
        event.kind);
}

QString describe(const AgentRunStatus& status) {
    // Failed leaves the switch for the return below, which adds the message; two failures with
    // different messages therefore read differently.
    switch (status.state()) {
    case AgentRunStatus::State::Running:
        return u"running"_s;
    case AgentRunStatus::State::Completed:
        return u"completed"_s;
    case AgentRunStatus::State::Failed:
        break;
    }
    return u"failed("_s + status.message() + u")"_s;
}

// One line per run: prompt, events, status, start, end, pending text and block.
QString describe(const AgentRun& run) {
    QStringList events;
    for (const AgentEvent& event : run.events())
        events << describe(event);
    // Absent values are spelled out so that they cannot pass for real ones: a missing end gives
    // "ended-none" against "ended@2", and a missing block gives "block=none" against "block=0".
    return u"\""_s + run.userPrompt() + u"\" ["_s + events.join(u',') + u"] "_s +
           describe(run.status()) + u" started"_s + stepOf(run.startedAt()) + u" ended"_s +
           (run.endedAt() ? stepOf(*run.endedAt()) : u"-none"_s) + u" pending=\""_s +
           run.pendingPartialText() + u"\" block="_s +
           (run.pendingPartialBlockIndex() ? QString::number(*run.pendingPartialBlockIndex())
                                           : u"none"_s);
}

// Spies on every signal an object declares itself; lists those that fired.
class Notifications {
public:
    // Signals sent before this call are not counted, so the moment of calling it decides what a
    // test sees.
    void watch(const QObject* object, const QString& name) {
        const QMetaObject* meta = object->metaObject();
        // Starting at methodOffset() skips what the class inherits, such as destroyed and
        // objectNameChanged from QObject.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.push_back({name + u'.' + QString::fromLatin1(method.name()),
                                   std::make_unique<QSignalSpy>(object, method)});
        }
    }

    // "object.signal count" for each signal that fired, sorted.
    QStringList fired() const {
        // Silent signals are left out, so an expected list also claims that whatever it does not
        // mention did not fire.
        QStringList lines;
        for (const auto& [name, spy] : m_spies) {
            if (!spy->isEmpty())
                lines << name + u' ' + QString::number(spy->count());
        }
        // Makes the result independent of the order in which objects were watched. Expected lists
        // must be written in the same text order: "run0." before "run1." before "session.".
        lines.sort();
        return lines;
    }

private:
    // The spies live on the heap because a QSignalSpy cannot be copied or moved, while the vector
    // moves its elements as it grows.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> m_spies;
};

// Watches a session and each run as it is appended ("run0", "run1" …).
void watchSession(Notifications& notifications, AgentSession& session) {
    // The session has to be watched before its first run is appended, or that runAppended would be
    // missing from the count. The lambda keeps references to both arguments, so they must outlive
    // further appends.
    notifications.watch(&session, u"session"_s);
    QObject::connect(
        &session, &AgentSession::runAppended, &session, [&notifications, &session](AgentRun* run) {
            // The run is already in runs() when the signal arrives, so size() - 1 is its index.
            // Watching begins inside the signal: the user message that beginRun() puts in
            // beforehand is not counted, whereas an event that opens a run by itself is appended
            // afterwards and is.
            notifications.watch(run, u"run"_s + QString::number(session.runs().size() - 1));
        });
}

// Runs one step of a script. Each step happens one second after the one
// before, unless it starts with "=" (the same time).
void runStep(AgentSession& session, FakeClock& clock, QString step) {
    // The marker has to go before the command is split off, or "=delta" would match no command.
    if (step.startsWith(u'='))
        step.remove(0, 1);
    else
        clock.advance(std::chrono::seconds(1));
    // The first word is the command and the remainder stays whole, spaces included: "error Tool
    // crashed" gives "error" and "Tool crashed".
    const QString command = step.section(u' ', 0, 0);
    const QString rest = step.section(u' ', 1);
    // Read after the clock has moved, so the time inside a payload equals the time the session
    // reads from the same clock.
    const QDateTime now = clock.now();
    if (command == u"begin") {
        session.beginRun(rest);
    } else if (command == u"delta") {
        // Splits the remainder once more: "0 A" is text "A" for block 0, and "2 " is an empty text
        // for block 2.
        session.applyPartialDelta(
            PartialTextDelta{rest.section(u' ', 0, 0).toLongLong(), rest.section(u' ', 1)});
    } else if (command == u"stored") {
        // An owner's own assembly: a completed run holding one reply.
        auto run = std::make_unique<AgentRun>(rest, now);
        // Events and status are set before the run is handed over, so they raise no signal that is
        // counted. No end time is set, which is why the run later reads "completed" together with
        // "ended-none".
        run->setEvents({AgentEvent::make(AgentEvent::AssistantText{u"old reply"_s, now})});
        run->setStatus(AgentRunStatus::completed());
        // The session takes over the run here; the local pointer is empty afterwards.
        session.appendRun(std::move(run));
    } else {
        AgentEvent::Kind kind;
        if (command == u"init")
            kind = AgentEvent::SessionInit{QUuid::createUuid(), u"haiku"_s, {u"Read"_s}};
        else if (command == u"user")
            kind = AgentEvent::UserMessage{rest, now};
        else if (command == u"assistant")
            kind = AgentEvent::AssistantText{rest, now};
        else if (command == u"toolUse")
            kind = AgentEvent::ToolUse{u"t1"_s, u"Read"_s, u"{}"_s, now};
        else if (command == u"toolResult")
            kind = AgentEvent::ToolResult{u"t1"_s, u"text"_s, false, now};
        else if (command == u"completion")
            kind = AgentEvent::Completion{u"end_turn"_s, 0.01, 1200, 10, 20};
        else if (command == u"error")
            kind = AgentEvent::StreamError{rest, now};
        else
            QFAIL(qPrintable(u"unknown step "_s + step));
        // An unknown command does not get this far, because QFAIL returns from the function.
        // Completion and init payloads carry no time of their own, so the times expected for them
        // can come only from the session's clock.
        session.appendEvent(AgentEvent::make(std::move(kind)));
    }
}

} // namespace

using Write = std::function<void(AgentSession&, AgentRun&)>;
// Lets a table column hold a function. The alias is needed because the comma in the function's
// signature would split the macro's argument.
Q_DECLARE_METATYPE(Write)

class AgentSessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A script of owner calls and decoded events on a new session, and what
    // the session's runs, thinking flag and observers saw of it.
    void eventSequences_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<bool>("thinking");
        QTest::addColumn<QString>("lastEventAt");
        QTest::addColumn<QStringList>("fired");

        // With no run to join, the completion opens one with an empty prompt and closes it in the
        // same step, hence started@1 and ended@1. Thinking was not on, so it sends no change.
        QTest::newRow("completion with no runs")
            << QStringList{u"completion"_s}
            << QStringList{u"\"\" [completion] completed started@1 ended@1 pending=\"\" block=none"_s}
            << false << u"@1"_s
            << QStringList{u"run0.endedAtChanged 1"_s, u"run0.eventAppended 1"_s,
                           u"run0.statusChanged 1"_s, u"session.lastEventAtChanged 1"_s,
                           u"session.runAppended 1"_s};

        // The second completion finds the last run finished and opens another, which takes over
        // the prompt "hi" but gets no user message. Thinking changes twice, on with beginRun() and
        // off with the first completion; the second completion leaves it alone.
        QTest::newRow("two completions after one beginRun")
            << QStringList{u"begin hi"_s, u"completion"_s, u"completion"_s}
            << QStringList{u"\"hi\" [user(hi),completion] completed started@1 ended@2 pending=\"\" block=none"_s,
                           u"\"hi\" [completion] completed started@3 ended@3 pending=\"\" block=none"_s}
            << false << u"@3"_s
            << QStringList{u"run0.endedAtChanged 1"_s,       u"run0.eventAppended 1"_s,
                           u"run0.statusChanged 1"_s,        u"run1.endedAtChanged 1"_s,
                           u"run1.eventAppended 1"_s,        u"run1.statusChanged 1"_s,
                           u"session.isThinkingChanged 2"_s, u"session.lastEventAtChanged 3"_s,
                           u"session.runAppended 2"_s};

        // The message ends up in two places, as an event of the run and in its failed status.
        QTest::newRow("error while running")
            << QStringList{u"begin hi"_s, u"error Tool crashed"_s}
            << QStringList{u"\"hi\" [user(hi),error(Tool crashed)] failed(Tool crashed) "
                           u"started@1 ended@2 pending=\"\" block=none"_s}
            << false << u"@2"_s
            << QStringList{u"run0.endedAtChanged 1"_s,        u"run0.eventAppended 1"_s,
                           u"run0.statusChanged 1"_s,         u"session.isThinkingChanged 2"_s,
                           u"session.lastEventAtChanged 2"_s, u"session.runAppended 1"_s};

        // The second error comes at the same second as the first, so lastEventAt is set to an
        // equal value and reports two changes for three steps.
        QTest::newRow("the same error twice opens a second failed run")
            << QStringList{u"begin hi"_s, u"error x"_s, u"=error x"_s}
            << QStringList{u"\"hi\" [user(hi),error(x)] failed(x) started@1 ended@2 pending=\"\" "
                           u"block=none"_s,
                           u"\"hi\" [error(x)] failed(x) started@2 ended@2 pending=\"\" "
                           u"block=none"_s}
            << false << u"@2"_s
            << QStringList{u"run0.endedAtChanged 1"_s,       u"run0.eventAppended 1"_s,
                           u"run0.statusChanged 1"_s,        u"run1.endedAtChanged 1"_s,
                           u"run1.eventAppended 1"_s,        u"run1.statusChanged 1"_s,
                           u"session.isThinkingChanged 2"_s, u"session.lastEventAtChanged 2"_s,
                           u"session.runAppended 2"_s};

        // An init event is recorded and moves lastEventAt, but thinking stays on: its single
        // change is the one from beginRun().
        QTest::newRow("sessionInit after beginRun")
            << QStringList{u"begin hi"_s, u"init"_s}
            << QStringList{u"\"hi\" [user(hi),init] running started@1 ended-none pending=\"\" block=none"_s}
            << true << u"@2"_s
            << QStringList{u"run0.eventAppended 1"_s, u"session.isThinkingChanged 1"_s,
                           u"session.lastEventAtChanged 2"_s, u"session.runAppended 1"_s};

        QTest::newRow("a user message keeps the thinking")
            << QStringList{u"begin hi"_s, u"user more"_s}
            << QStringList{u"\"hi\" [user(hi),user(more)] running started@1 ended-none "
                           u"pending=\"\" block=none"_s}
            << true << u"@2"_s
            << QStringList{u"run0.eventAppended 1"_s, u"session.isThinkingChanged 1"_s,
                           u"session.lastEventAtChanged 2"_s, u"session.runAppended 1"_s};

        // The tool call switches thinking off and the result that follows leaves it off, so there
        // are two changes over three steps.
        QTest::newRow("a tool call ends the thinking")
            << QStringList{u"begin hi"_s, u"toolUse"_s, u"toolResult"_s}
            << QStringList{u"\"hi\" [user(hi),toolUse,toolResult] running started@1 ended-none "
                           u"pending=\"\" block=none"_s}
            << false << u"@3"_s
            << QStringList{u"run0.eventAppended 2"_s, u"session.isThinkingChanged 2"_s,
                           u"session.lastEventAtChanged 3"_s, u"session.runAppended 1"_s};

        // Deltas collect in the pending text and add no event to the run, though they do move
        // lastEventAt and end the thinking. The block goes from none to 0 once, while the text is
        // reported twice, as "A" and as "AB".
        QTest::newRow("two deltas of block 0")
            << QStringList{u"begin hi"_s, u"delta 0 A"_s, u"=delta 0 B"_s}
            << QStringList{u"\"hi\" [user(hi)] running started@1 ended-none pending=\"AB\" block=0"_s}
            << false << u"@2"_s
            << QStringList{u"run0.pendingPartialBlockIndexChanged 1"_s,
                           u"run0.pendingPartialTextChanged 2"_s, u"session.isThinkingChanged 2"_s,
                           u"session.lastEventAtChanged 2"_s, u"session.runAppended 1"_s};

        // A new block discards the old text before adding its own, so the text is reported four
        // times: "A", "AB", empty, "C".
        QTest::newRow("then a delta of block 1")
            << QStringList{u"begin hi"_s, u"delta 0 A"_s, u"=delta 0 B"_s, u"delta 1 C"_s}
            << QStringList{u"\"hi\" [user(hi)] running started@1 ended-none pending=\"C\" block=1"_s}
            << false << u"@3"_s
            << QStringList{u"run0.pendingPartialBlockIndexChanged 2"_s,
                           u"run0.pendingPartialTextChanged 4"_s, u"session.isThinkingChanged 2"_s,
                           u"session.lastEventAtChanged 3"_s, u"session.runAppended 1"_s};

        // The full reply becomes an event and clears the pending text and block, one more change
        // for each: five and three in total. The event holds its own "ABC", not the pending "C".
        QTest::newRow("then the assistant text")
            << QStringList{u"begin hi"_s, u"delta 0 A"_s, u"=delta 0 B"_s, u"delta 1 C"_s,
                           u"assistant ABC"_s}
            << QStringList{u"\"hi\" [user(hi),assistant(ABC)] running started@1 ended-none "
                           u"pending=\"\" block=none"_s}
            << false << u"@4"_s
            << QStringList{u"run0.eventAppended 1"_s,
                           u"run0.pendingPartialBlockIndexChanged 3"_s,
                           u"run0.pendingPartialTextChanged 5"_s,
                           u"session.isThinkingChanged 2"_s,
                           u"session.lastEventAtChanged 4"_s,
                           u"session.runAppended 1"_s};

        // Adding a delta reports the text even when nothing was added, unlike
        // setPendingPartialText(), which is silent for an equal value. A delta can also open a run
        // with an empty prompt, as a completion does.
        QTest::newRow("an empty delta still notifies the pending text")
            << QStringList{u"delta 2 "_s}
            << QStringList{u"\"\" [] running started@1 ended-none pending=\"\" block=2"_s} << false
            << u"@1"_s
            << QStringList{u"run0.pendingPartialBlockIndexChanged 1"_s,
                           u"run0.pendingPartialTextChanged 1"_s, u"session.lastEventAtChanged 1"_s,
                           u"session.runAppended 1"_s};

        // The first run is left as it is, still running and without an end, and the reply goes to
        // the newest one; run0 therefore has no line among the signals. Thinking is already on at
        // the second beginRun(), so it changes just twice.
        QTest::newRow("beginRun while a run is still running")
            << QStringList{u"begin one"_s, u"begin two"_s, u"assistant hey"_s}
            << QStringList{u"\"one\" [user(one)] running started@1 ended-none pending=\"\" block=none"_s,
                           u"\"two\" [user(two),assistant(hey)] running started@2 ended-none "
                           u"pending=\"\" "
                           u"block=none"_s}
            << false << u"@3"_s
            << QStringList{u"run1.eventAppended 1"_s, u"session.isThinkingChanged 2"_s,
                           u"session.lastEventAtChanged 3"_s, u"session.runAppended 2"_s};

        // Appending a finished run leaves lastEventAt alone, so its one change comes from the
        // reply. As the last run is completed, the reply opens a new one that repeats the prompt
        // "earlier" and holds no user message.
        QTest::newRow("a reply after a stored run repeats its prompt")
            << QStringList{u"stored earlier"_s, u"assistant hey"_s}
            << QStringList{u"\"earlier\" [assistant(old reply)] completed started@1 ended-none "
                           u"pending=\"\" block=none"_s,
                           u"\"earlier\" [assistant(hey)] running started@2 ended-none "
                           u"pending=\"\" block=none"_s}
            << false << u"@2"_s
            << QStringList{u"run1.eventAppended 1"_s, u"session.lastEventAtChanged 1"_s,
                           u"session.runAppended 2"_s};
    }

    void eventSequences() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, runs);
        QFETCH(bool, thinking);
        QFETCH(QString, lastEventAt);
        QFETCH(QStringList, fired);
        FakeClock clock(start);
        AgentSession session(claudeAgent(), clock);
        Notifications notifications;
        // Has to come before the steps, since the counts cover everything from the first one on.
        watchSession(notifications, session);

        for (const QString& step : steps)
            runStep(session, clock, step);

        QStringList described;
        for (const AgentRun* run : session.runs()) {
            described << describe(*run);
            // The session is the Qt parent of its runs, including those handed in through
            // appendRun(), and so deletes them with itself.
            QCOMPARE(run->parent(), &session);
        }
        QCOMPARE(described, runs);
        QCOMPARE(session.isThinking(), thinking);
        QCOMPARE(stepOf(session.lastEventAt()), lastEventAt);
        QCOMPARE(notifications.fired(), fired);
    }

    // Each setter stores an equal value silently; appends always notify.
    void writes_data() {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QStringList>("fired");
        // A new run is already running, so this stores an equal status.
        QTest::newRow("status running again")
            << Write([](AgentSession&, AgentRun& run) { run.setStatus(AgentRunStatus::running()); })
            << QStringList();
        // Two failures are equal when their messages are, so the second call is silent; the next
        // row changes the message and is reported twice.
        QTest::newRow("status failed twice with one message")
            << Write([](AgentSession&, AgentRun& run) {
                   run.setStatus(AgentRunStatus::failed(u"a"_s));
                   run.setStatus(AgentRunStatus::failed(u"a"_s));
               })
            << QStringList{u"run.statusChanged 1"_s};
        QTest::newRow("status failed with another message")
            << Write([](AgentSession&, AgentRun& run) {
                   run.setStatus(AgentRunStatus::failed(u"a"_s));
                   run.setStatus(AgentRunStatus::failed(u"b"_s));
               })
            << QStringList{u"run.statusChanged 2"_s};
        QTest::newRow("endedAt none again")
            << Write([](AgentSession&, AgentRun& run) { run.setEndedAt(std::nullopt); })
            << QStringList();
        QTest::newRow("endedAt set twice") << Write([](AgentSession&, AgentRun& run) {
            run.setEndedAt(start);
            run.setEndedAt(start);
        }) << QStringList{u"run.endedAtChanged 1"_s};
        QTest::newRow("pending text empty again")
            << Write([](AgentSession&, AgentRun& run) { run.setPendingPartialText(u""_s); })
            << QStringList();
        QTest::newRow("pending block none again")
            << Write([](AgentSession&, AgentRun& run) { run.setPendingPartialBlockIndex({}); })
            << QStringList();
        // An optional holding 0 differs from an empty one, so choosing the first block counts as a
        // change.
        QTest::newRow("pending block 0 is not none")
            << Write([](AgentSession&, AgentRun& run) { run.setPendingPartialBlockIndex(0); })
            << QStringList{u"run.pendingPartialBlockIndexChanged 1"_s};
        // Replacing the events is reported without comparing, even when an empty list replaces an
        // empty list.
        QTest::newRow("events written empty")
            << Write([](AgentSession&, AgentRun& run) { run.setEvents({}); })
            << QStringList{u"run.eventsChanged 1"_s};
        QTest::newRow("model set to its current value")
            << Write(
                   [](AgentSession& session, AgentRun&) { session.setSelectedModelID(u"haiku"_s); })
            << QStringList();
        // The repeated "opus" is silent, so three calls give two changes: haiku to opus and back.
        QTest::newRow("model changed and back") << Write([](AgentSession& session, AgentRun&) {
            session.setSelectedModelID(u"opus"_s);
            session.setSelectedModelID(u"opus"_s);
            session.setSelectedModelID(u"haiku"_s);
        }) << QStringList{u"session.selectedModelIDChanged 2"_s};
    }

    void writes() {
        QFETCH(Write, write);
        QFETCH(QStringList, fired);
        FakeClock clock(start);
        AgentSession session(claudeAgent(), clock);
        // Appended before the spies are attached, so that the counts contain nothing but what the
        // row's function does.
        session.appendRun(std::make_unique<AgentRun>(u"hi"_s, start));
        // The session owns the run, and the reference stays good while the session lives.
        AgentRun& run = *session.runs().first();
        Notifications notifications;
        notifications.watch(&session, u"session"_s);
        notifications.watch(&run, u"run"_s);

        write(session, run);

        QCOMPARE(notifications.fired(), fired);
    }

    void newSession_data() {
        QTest::addColumn<Agent>("agent");
        QTest::addColumn<QString>("model");
        // The starting model follows from the agent: a hand-built Claude agent gets "haiku", while
        // the two built-in ones bring other names.
        QTest::newRow("claude agent") << claudeAgent() << u"haiku"_s;
        QTest::newRow("codex") << Agent::codex() << u"gpt-5.4-mini"_s;
        QTest::newRow("grok") << Agent::grok() << u"grok-build"_s;
    }

    void newSession() {
        QFETCH(Agent, agent);
        QFETCH(QString, model);
        FakeClock clock(start);
        AgentSession session(agent, clock);
        const AgentSession other(agent, clock);

        // A session has two separate identifiers, its own id and the UUID for the tool. Both are
        // new for each session, even for the same agent and the same clock time.
        QVERIFY(session.id() != session.claudeSessionUUID());
        QVERIFY(session.id() != other.id());
        QVERIFY(session.claudeSessionUUID() != other.claudeSessionUUID());
        QCOMPARE(session.agent(), agent);
        QCOMPARE(session.startedAt(), start);
        // Before the first event, the last event time equals the start time.
        QCOMPARE(session.lastEventAt(), start);
        QCOMPARE(session.selectedModelID(), model);
        QVERIFY(session.runs().isEmpty());
        QVERIFY(!session.isThinking());
    }

    void reopenedSession() {
        FakeClock clock(start);
        const QUuid stored = QUuid::createUuid();
        // Three days before the clock's time, so a constructor that read the clock instead of this
        // argument would be noticed.
        const QDateTime storedStart = start.addDays(-3);
        AgentSession session(Agent::codex(), stored, storedStart, clock);

        QCOMPARE(session.claudeSessionUUID(), stored);
        // Reopening keeps the stored UUID but still gives the session object an id of its own.
        QVERIFY(session.id() != stored);
        QCOMPARE(session.startedAt(), storedStart);
        QCOMPARE(session.lastEventAt(), storedStart);
        QCOMPARE(session.selectedModelID(), u"gpt-5.4-mini"_s);
        QVERIFY(session.runs().isEmpty());
        QVERIFY(!session.isThinking());
    }

    // An appended event says where it went, so a view inserts one row.
    void appendsSayWhatWasAppended() {
        FakeClock clock(start);
        AgentSession session(claudeAgent(), clock);
        QSignalSpy runs(&session, &AgentSession::runAppended);
        session.beginRun(u"hi"_s);
        QCOMPARE(runs.count(), 1);
        // The signal carries the run as a pointer inside a QVariant; the next line checks that it
        // is the very run the session lists last.
        AgentRun* run = runs.first().first().value<AgentRun*>();
        QCOMPARE(run, session.runs().last());

        // Attached after beginRun(), so the user message at index 0 is not among the counted
        // events.
        QSignalSpy events(run, &AgentRun::eventAppended);
        QSignalSpy replaced(run, &AgentRun::eventsChanged);
        session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{u"a"_s, start}));
        session.appendEvent(AgentEvent::make(AgentEvent::AssistantText{u"b"_s, start}));
        QCOMPARE(events.count(), 2);
        // The argument is the new event's index in the run: "hi" has 0, so the two replies report
        // 1 and 2.
        QCOMPARE(events.at(0).first().value<qsizetype>(), 1);
        QCOMPARE(events.at(1).first().value<qsizetype>(), 2);
        // Appending must not also announce a replacement of the whole list, which would make a
        // view rebuild instead of inserting a row.
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(run->events().at(2).as<AgentEvent::AssistantText>()->text, u"b"_s);
    }
};

ORV_TEST_MAIN(AgentSessionTest)
#include "tst_AgentSession.moc"
