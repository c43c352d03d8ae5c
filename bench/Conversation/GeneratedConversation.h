// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A generated conversation for the benchmarks of the conversation views: the
// same 2,000 events (prompts, replies with markdown and code, tool calls and
// their results) for the chat transcript and the agent timeline, so their
// figures compare.

#include "Agents/Sessions/AgentSession.h"
#include "FixedSeedRandom.h"
#include "Platform/fake/FakeClock.h"

#include <QString>

#include <array>
#include <chrono>

namespace Orv::Bench {

/// How many events `fillConversation` writes, about.
inline constexpr int conversationEventCount = 2000;

/// A sentence of `minimum` to `minimum + spread - 1` words, now and then one
/// in bold or as code.
inline QString sentence(FixedSeedRandom& random, std::uint32_t minimum, std::uint32_t spread) {
    using namespace Qt::StringLiterals;
    static constexpr std::array words{"the",    "parser",  "returns", "a",     "list",    "of",
                                      "blocks", "when",    "agent",   "reply", "streams", "into",
                                      "view",   "build",   "test",    "cmake", "thread",  "queue",
                                      "value",  "error",   "file",    "path",  "window",  "session",
                                      "model",  "because", "then",    "café"};
    QString text;
    const std::uint32_t count = minimum + random.below(spread);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i > 0)
            text += u' ';
        const QString word = QString::fromUtf8(words[random.below(words.size())]);
        switch (random.below(10)) {
        case 0:
            text += u"**"_s + word + u"**"_s;
            break;
        case 1:
            text += u'`' + word + u"()`"_s;
            break;
        default:
            text += word;
        }
    }
    return text + u'.';
}

/// A reply of paragraphs, lists and now and then a code block, at least
/// `atLeast` characters long.
inline QString reply(FixedSeedRandom& random, qsizetype atLeast) {
    using namespace Qt::StringLiterals;
    QString text;
    while (text.size() < atLeast) {
        switch (random.below(6)) {
        case 0:
            text += u"```cpp\n"_s;
            for (std::uint32_t line = 0, lines = 3 + random.below(8); line < lines; ++line)
                text += u"auto value = parse(input, 42); // "_s + sentence(random, 2, 4) + u'\n';
            text += u"```\n\n"_s;
            break;
        case 1:
            for (std::uint32_t item = 0, items = 2 + random.below(4); item < items; ++item)
                text += u"- "_s + sentence(random, 4, 8) + u'\n';
            text += u'\n';
            break;
        default:
            text += sentence(random, 12, 24) + u"\n\n"_s;
        }
    }
    return text;
}

/// Writes a stored conversation of about `eventCount` events into `session`,
/// turn after turn, 30 s apart on `clock`.
inline void fillConversation(AgentSession& session, FakeClock& clock,
                             int eventCount = conversationEventCount) {
    using namespace Qt::StringLiterals;
    FixedSeedRandom random;
    int events = 0;
    int toolCall = 0;
    while (events < eventCount) {
        clock.advance(std::chrono::seconds(30));
        session.beginRun(sentence(random, 6, 20));
        ++events;
        for (std::uint32_t call = 0, calls = random.below(3); call < calls; ++call) {
            const QString id = u"call-"_s + QString::number(++toolCall);
            session.appendEvent(AgentEvent::make(
                AgentEvent::ToolUse{id, u"Read"_s, u"{\"file\":\"a.cpp\"}"_s, clock.now()}));
            session.appendEvent(AgentEvent::make(
                AgentEvent::ToolResult{id, sentence(random, 10, 30), false, clock.now()}));
            events += 2;
        }
        session.appendEvent(AgentEvent::make(
            AgentEvent::AssistantText{reply(random, 200 + random.below(1200)), clock.now()}));
        session.appendEvent(
            AgentEvent::make(AgentEvent::Completion{u"end_turn"_s, 0.01, 1000, 100, 200}));
        events += 2;
    }
}

} // namespace Orv::Bench
