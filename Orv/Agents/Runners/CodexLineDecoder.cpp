// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/CodexLineDecoder.h"

#include "Core/Storage/Json.h"

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Turns one JSON line into at most one event in two steps: `parseCodexLine` checks the outer
// object and chooses by its "type", then a helper reads the nested item or usage object. Nothing
// is remembered between lines. A command's start and its result both carry the item's "id", which
// is what lets them be matched, so a command without one is dropped.
std::optional<AgentEvent> itemStarted(const QJsonObject& item, const QDateTime& at) {
    const auto id = Json::toString(item.value(u"id"));
    if (!id || Json::toString(item.value(u"type")) != u"command_execution"_s)
        return std::nullopt;
    return AgentEvent::make(AgentEvent::ToolUse{
        *id,
        u"codex"_s,
        Json::toString(item.value(u"command")).value_or(u"command"_s),
        at,
    });
}

std::optional<AgentEvent> itemCompleted(const QJsonObject& item, const QDateTime& at) {
    // May hold no value; that equals no string, so an item without a type fails the first test
    // below and is rejected by the second.
    const auto type = Json::toString(item.value(u"type"));
    if (type == u"agent_message"_s) {
        auto text = Json::toString(item.value(u"text"));
        if (!text || text->isEmpty())
            return std::nullopt;
        return AgentEvent::make(AgentEvent::AssistantText{std::move(*text), at});
    }
    // Looked up only after the message case, because an agent message is accepted without an id.
    const auto id = Json::toString(item.value(u"id"));
    if (type != u"command_execution"_s || !id)
        return std::nullopt;
    // The first of these that is a string; the command as a last resort, so
    // the row shows what ran when the tool reported no output at all.
    QString output = u"completed"_s;
    // With no "output" and "aggregated_output" of "ok", the result is "ok". An empty "output" is
    // still a string, so it ends the search and the result is empty.
    for (const QStringView key : {u"output", u"aggregated_output", u"command"}) {
        if (auto text = Json::toString(item.value(key))) {
            output = std::move(*text);
            break;
        }
    }
    return AgentEvent::make(AgentEvent::ToolResult{*id, std::move(output), false, at});
}

std::optional<AgentEvent> turnCompleted(const QJsonObject& line) {
    const QJsonValue usage = line.value(u"usage");
    if (!usage.isObject())
        return std::nullopt;
    const QJsonObject counts = usage.toObject();
    // The two counts are read independently: one that is missing does not cost the other or the
    // completion itself.
    return AgentEvent::make(AgentEvent::Completion{
        u"completed"_s,
        std::nullopt,
        std::nullopt,
        Json::toInteger<qint64>(counts.value(u"input_tokens")),
        Json::toInteger<qint64>(counts.value(u"output_tokens")),
    });
}

} // namespace

std::optional<AgentEvent> parseCodexLine(const QByteArray& line, const QDateTime& at) {
    if (line.isEmpty())
        return std::nullopt;
    const auto document = Json::parse(line);
    if (!document || !document->isObject())
        return std::nullopt;
    const QJsonObject object = document->toObject();
    const auto type = Json::toString(object.value(u"type"));
    // Handled before "item" is required, since this line keeps its data in "usage" on the outer
    // object.
    if (type == u"turn.completed"_s)
        return turnCompleted(object);
    if (type != u"item.started"_s && type != u"item.completed"_s)
        return std::nullopt;
    const QJsonValue item = object.value(u"item");
    if (!item.isObject())
        return std::nullopt;
    return type == u"item.started"_s ? itemStarted(item.toObject(), at)
                                     : itemCompleted(item.toObject(), at);
}

} // namespace Orv
