// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over what reads the agent tools' lines: the claude line
// decoder, the fragment reader, a whole transcript's events and its summary
// (read from a file, as the launcher does), and the codex and grok line
// decoders. Besides the sanitizers' findings it traps when a result breaks
// what sessions, runners and views rely on.

#include "Agents/Runners/ClaudeLineDecoder.h"
#include "Agents/Runners/CodexLineDecoder.h"
#include "Agents/Runners/GrokLineDecoder.h"
#include "Agents/Sessions/JSONLSessionReader.h"
#include "Require.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

using Orv::Fuzz::require;

namespace {

const QDateTime decodedAt(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
const QUuid session(QStringLiteral("6f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0"));
const Orv::WorkspaceCWD cwd{QUrl::fromLocalFile(QStringLiteral("/fuzz/project"))};

// Fresh, distinct ids, and the caller's one time on every timed event.
void checkEvents(const QList<Orv::AgentEvent>& events) {
    QSet<QUuid> ids;
    for (const Orv::AgentEvent& event : events) {
        require(!event.id().isNull());
        ids.insert(event.id());
        if (const auto at = event.at())
            require(*at == decodedAt);
        if (const auto* text = event.as<Orv::AgentEvent::AssistantText>())
            require(!text->text.isEmpty());
        if (const auto* tool = event.as<Orv::AgentEvent::ToolUse>())
            require(!tool->toolUseID.isNull() && !tool->inputJSON.isEmpty());
    }
    require(ids.size() == events.size());
}

// A codex line gives at most one event, of the kinds its runner counts on.
void checkCodexLine(const QByteArray& bytes) {
    const std::optional<Orv::AgentEvent> event = Orv::parseCodexLine(bytes, decodedAt);
    if (!event)
        return;
    checkEvents({*event});
    require(event->is<Orv::AgentEvent::AssistantText>() || event->is<Orv::AgentEvent::ToolUse>() ||
            event->is<Orv::AgentEvent::ToolResult>() || event->is<Orv::AgentEvent::Completion>());
    if (const auto* completion = event->as<Orv::AgentEvent::Completion>())
        require(completion->stopReason == QStringLiteral("completed"));
}

// A grok line gives a fragment, an event or plain text, never two; a
// fragment is at block 0 and is what the plain output gains; a line that is
// no JSON object is plain text, kept whole with a line feed.
void checkGrokLine(const QByteArray& bytes) {
    const Orv::GrokLineOutput output = Orv::parseGrokLine(bytes, decodedAt);
    require(!(output.fragment && output.event));
    if (output.fragment) {
        require(output.fragment->blockIndex == 0 && !output.fragment->text.isEmpty());
        require(output.plainText == output.fragment->text);
    }
    if (output.event) {
        checkEvents({*output.event});
        require(output.event->is<Orv::AgentEvent::AssistantText>() ||
                output.event->is<Orv::AgentEvent::StreamError>());
        require(output.plainText.isEmpty());
    }
    const bool isObject = QJsonDocument::fromJson(bytes).isObject();
    if (!isObject && !bytes.isEmpty() && QUtf8StringView(bytes).isValidUtf8())
        require(output.plainText == QString::fromUtf8(bytes) + QLatin1Char('\n'));
    if (isObject || bytes.isEmpty())
        require(output.plainText.isEmpty() || output.fragment);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    QDir().mkpath(QFileInfo(Orv::JSONLSessionReader::transcriptPath(session, cwd)).absolutePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    checkCodexLine(bytes);
    checkGrokLine(bytes);

    const QList<Orv::AgentEvent> withText = Orv::parseClaudeLine(bytes, true, decodedAt);
    const QList<Orv::AgentEvent> withoutText = Orv::parseClaudeLine(bytes, false, decodedAt);
    checkEvents(withText);
    checkEvents(withoutText);
    // Leaving the user's texts out drops user messages and nothing else.
    qsizetype userMessages = 0;
    for (const Orv::AgentEvent& event : withText)
        userMessages += event.is<Orv::AgentEvent::UserMessage>() ? 1 : 0;
    require(withoutText.size() == withText.size() - userMessages);

    if (const auto delta = Orv::parseClaudePartialDelta(bytes))
        require(!delta->text.isEmpty());

    // A transcript's events are those its lines decode to: for one line,
    // the line decoder's (or none, for a line the tool made for itself).
    const QList<Orv::AgentEvent> events =
        Orv::JSONLSessionReader::parseSessionEvents(bytes, decodedAt);
    checkEvents(events);
    const qsizetype lines = Orv::JSONLSessionReader::splitJSONLLines(bytes).size();
    if (!bytes.contains('\n')) {
        require(events.isEmpty() || events.size() == withText.size());
        for (qsizetype i = 0; i < events.size(); ++i)
            require(events[i].kind.index() == withText[i].kind.index());
    }

    QFile file(Orv::JSONLSessionReader::transcriptPath(session, cwd));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(bytes) == bytes.size()) {
        file.close();
        if (const auto summary = Orv::JSONLSessionReader::readSessionSummary(session, cwd)) {
            require(summary->id == session);
            require(summary->turnCount >= 1 && summary->turnCount <= lines);
            require(summary->startedAt.isValid() && summary->lastEventAt.isValid());
        }
    }
    return 0;
}
