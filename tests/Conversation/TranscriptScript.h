// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Sessions/AgentRun.h"
#include "Agents/Sessions/AgentSession.h"
#include "Conversation/Transcript/AgentEventMap.h"
#include "Conversation/Transcript/ChatTranscriptRow.h"
#include "Platform/fake/FakeClock.h"

#include <QStringList>
#include <QTest>

#include <chrono>
#include <memory>

namespace Orv::Testing {

/// The agent of the transcript tests.
inline Agent transcriptAgent() {
    using namespace Qt::StringLiterals;
    Agent agent;
    agent.id = u"orv.agent.helper"_s;
    agent.claudeAgentName = u"helper"_s;
    agent.displayName = u"Helper"_s;
    agent.icon = ResultIcon::systemSymbol(u"sparkles"_s);
    agent.modeKeyword = u"helper"_s;
    return agent;
}

/// Runs one step of a transcript script on `session`, one second after the
/// step before:
/// "begin PROMPT" (a new turn), "delta BLOCK TEXT" (a streamed fragment),
/// "text TEXT" (assistant text), "user TEXT", "use ID NAME" (a tool use),
/// "result ID OUTPUT" and "failed ID OUTPUT" (a tool result, the second an
/// error), "error MESSAGE", "init", "done" (a completion), "stored PROMPT" (an
/// assembled run with the prompt and a reply), "late RUN TEXT" (assistant
/// text appended to an earlier run) and "drop RUN" (a run's events written
/// again without its last one). TEXT is everything after the arguments
/// before it, spaces included.
inline void runTranscriptStep(AgentSession& session, FakeClock& clock, const QString& step) {
    using namespace Qt::StringLiterals;
    clock.advance(std::chrono::seconds(1));
    const QString command = step.section(u' ', 0, 0);
    const QString rest = step.section(u' ', 1);
    const QString first = rest.section(u' ', 0, 0);
    const QString second = rest.section(u' ', 1);
    const QDateTime now = clock.now();
    const auto append = [&](AgentEvent::Kind kind) {
        session.appendEvent(AgentEvent::make(std::move(kind)));
    };
    if (command == u"begin") {
        session.beginRun(rest);
    } else if (command == u"delta") {
        session.applyPartialDelta(PartialTextDelta{first.toLongLong(), second});
    } else if (command == u"text") {
        append(AgentEvent::AssistantText{rest, now});
    } else if (command == u"user") {
        append(AgentEvent::UserMessage{rest, now});
    } else if (command == u"use") {
        append(AgentEvent::ToolUse{first, second, u"{\"path\":\"a.txt\"}"_s, now});
    } else if (command == u"result" || command == u"failed") {
        append(AgentEvent::ToolResult{first, second, command == u"failed", now});
    } else if (command == u"error") {
        append(AgentEvent::StreamError{rest, now});
    } else if (command == u"init") {
        append(AgentEvent::SessionInit{QUuid::createUuid(), u"haiku"_s, {u"Read"_s}});
    } else if (command == u"done") {
        append(AgentEvent::Completion{u"end_turn"_s, 0.01, 1200, 10, 20});
    } else if (command == u"stored") {
        auto run = std::make_unique<AgentRun>(rest, now);
        run->setEvents({AgentEvent::make(AgentEvent::UserMessage{rest, now}),
                        AgentEvent::make(AgentEvent::AssistantText{u"reply to "_s + rest, now})});
        run->setStatus(AgentRunStatus::completed());
        session.appendRun(std::move(run));
    } else if (command == u"late") {
        session.runs()
            .at(first.toInt())
            ->appendEvent(AgentEvent::make(AgentEvent::AssistantText{second, now}));
    } else if (command == u"drop") {
        AgentRun* run = session.runs().at(first.toInt());
        QList<AgentEvent> events = run->events();
        events.removeLast();
        run->setEvents(events);
    } else {
        QFAIL(qPrintable(u"unknown step "_s + step));
    }
}

/// One line for a row as a view reads it, from the event maps of
/// `agentEventMap`: "user(TEXT)", "assistant(TEXT)", "toolUse(ID NAME)" with
/// " <- OUTPUT" once answered, "toolResult(ID OUTPUT)" ("toolResult!" for an
/// error), "error(MESSAGE)"; a streaming row is "streaming(TEXT)" or, under
/// the thinking row's id, "thinking". With `withIDs`, each event id is added.
inline QString describeTranscriptRow(const QVariantMap& event, const QVariant& matchingToolResult,
                                     bool isStreaming, bool withIDs = false) {
    using namespace Qt::StringLiterals;
    const QString kind = event.value(u"kind"_s).toString();
    const QString id = withIDs ? event.value(u"id"_s).toString() + u' ' : QString();
    if (isStreaming) {
        if (event.value(u"id"_s) == ChatTranscriptRow::thinkingRowID.toString(QUuid::WithoutBraces))
            return id + u"thinking("_s + event.value(u"text"_s).toString() + u')';
        return id + u"streaming("_s + event.value(u"text"_s).toString() + u')';
    }
    if (kind == u"userMessage")
        return id + u"user("_s + event.value(u"text"_s).toString() + u')';
    if (kind == u"assistantText")
        return id + u"assistant("_s + event.value(u"text"_s).toString() + u')';
    if (kind == u"toolUse") {
        QString answer;
        if (matchingToolResult.isValid()) {
            const QVariantMap result = matchingToolResult.toMap();
            answer = u" <- "_s + (withIDs ? result.value(u"id"_s).toString() + u' ' : QString()) +
                     result.value(u"output"_s).toString();
        }
        return id + u"toolUse("_s + event.value(u"toolUseID"_s).toString() + u' ' +
               event.value(u"name"_s).toString() + answer + u')';
    }
    if (kind == u"toolResult")
        return id + (event.value(u"isError"_s).toBool() ? u"toolResult!("_s : u"toolResult("_s) +
               event.value(u"toolUseID"_s).toString() + u' ' + event.value(u"output"_s).toString() +
               u')';
    if (kind == u"streamError")
        return id + u"error("_s + event.value(u"message"_s).toString() + u')';
    return id + kind;
}

/// `describeTranscriptRow` of each of `rows`.
inline QStringList describeTranscriptRows(const QList<ChatTranscriptRow>& rows,
                                          bool withIDs = false) {
    QStringList lines;
    for (const ChatTranscriptRow& row : rows)
        lines << describeTranscriptRow(
            agentEventMap(row.event),
            row.matchingToolResult ? QVariant(agentEventMap(*row.matchingToolResult)) : QVariant(),
            row.isStreaming, withIDs);
    return lines;
}

} // namespace Orv::Testing
