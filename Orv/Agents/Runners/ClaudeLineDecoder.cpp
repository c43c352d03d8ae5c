// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/ClaudeLineDecoder.h"

#include "Core/Storage/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Decodes one JSON line into agent events or one streamed text fragment. parseClaudeLine parses
// the bytes and hands the object to parseClaudeObject, which picks a line function by the "type"
// key. Assistant and user lines share a path: messageContent finds the content, toObjectArray
// checks its shape and decodeBlocks makes at most one event per block. parseClaudePartialDelta is
// a separate route over the same bytes, so a caller that wants both parses the line twice. Nothing
// is kept from one line to the next.
std::optional<QJsonObject> parseObject(const QByteArray& line) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Keeps "not an object" apart from an empty object, which QJsonValue::toObject() alone would
// return for both.
std::optional<QJsonObject> toObject(const QJsonValue& value) {
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

// An array whose elements are all objects; none for anything else.
std::optional<QJsonArray> toObjectArray(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    QJsonArray array = value.toArray();
    // An empty array passes, since all_of holds for no elements: it then gives no blocks, not a
    // refusal.
    if (!std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return v.isObject(); }))
        return std::nullopt;
    return array;
}

// The message's "content", when the line has a "message" object.
std::optional<QJsonValue> messageContent(const QJsonObject& line) {
    const auto message = toObject(line.value(u"message"));
    if (!message)
        return std::nullopt;
    // A message without "content" yields an undefined value, not none; the callers' type checks
    // then turn it away.
    return message->value(u"content");
}

// All or nothing: one element that is no string empties the whole list, so ["Read", 3] gives no
// names, not just "Read".
QStringList toolNames(const QJsonValue& value) {
    QStringList names;
    if (!value.isArray())
        return names;
    for (const QJsonValue element : value.toArray()) {
        const auto name = Json::toString(element);
        if (!name)
            return {};
        names << *name;
    }
    return names;
}

QList<AgentEvent> systemLine(const QJsonObject& line) {
    if (Json::toString(line.value(u"subtype")) != u"init"_s)
        return {};
    const auto sessionID = Json::toString(line.value(u"session_id"));
    // A session id that is missing or no UUID is replaced by a random one below, so the event
    // always has an id, though not one the tool knows.
    const auto uuid = sessionID ? Json::parseUuid(*sessionID) : std::nullopt;
    return {AgentEvent::make(AgentEvent::SessionInit{
        uuid.value_or(QUuid::createUuid()),
        Json::toString(line.value(u"model")).value_or(u"unknown"_s),
        toolNames(line.value(u"tools")),
    })};
}

// Whether every key and string in `value` is well-formed UTF-16: a lone
// surrogate (which JSON's \u escapes can spell) has no UTF-8 form.
bool isWellFormed(const QJsonValue& value) {
    if (value.isString())
        return QStringView(value.toString()).isValidUtf16();
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(),
                           [](const QJsonValue& element) { return isWellFormed(element); });
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!QStringView(it.key()).isValidUtf16() || !isWellFormed(it.value()))
                return false;
        }
    }
    return true;
}

// Pretty JSON text with sorted keys; "{}" for what is no JSON document or
// has no UTF-8 form.
QString inputJSON(const QJsonValue& input) {
    // Strings, numbers, booleans and null stop here, as only an object or array can be a whole
    // document.
    if (!input.isObject() && !input.isArray())
        return u"{}"_s;
    const auto encoded = Json::encode(input, Json::Format::Pretty);
    // One bad key or string at any depth gives up the whole input, not just that entry.
    if (!encoded || !isWellFormed(input))
        return u"{}"_s;
    return QString::fromUtf8(*encoded);
}

// The block's "id", or a fresh id in the stored form of a UUID.
QString toolUseID(const QJsonObject& block) {
    // A made-up id keeps the call visible, but no later tool result will name it.
    if (auto id = Json::toString(block.value(u"id")))
        return std::move(*id);
    return Json::uuidText(QUuid::createUuid());
}

// One event, or none, for each block of `blocks` in order; `decode` gets the
// block's "type" (absent when not a string) and the block.
template <typename Decode>
QList<AgentEvent> decodeBlocks(const QJsonArray& blocks, Decode decode) {
    QList<AgentEvent> events;
    for (const QJsonValue value : blocks) {
        // Callers pass arrays checked by toObjectArray, so this conversion never hides an element
        // of another type.
        const QJsonObject block = value.toObject();
        if (std::optional<AgentEvent> event = decode(Json::toString(block.value(u"type")), block))
            events << std::move(*event);
    }
    return events;
}

QList<AgentEvent> assistantLine(const QJsonObject& line, const QDateTime& at) {
    const auto content = messageContent(line);
    // Content that is a plain string gives no events here, unlike in userLine, and one element
    // that is no object drops the whole message.
    const auto blocks = content ? toObjectArray(*content) : std::nullopt;
    if (!blocks)
        return {};
    const auto decode = [&](const std::optional<QString>& type,
                            const QJsonObject& block) -> std::optional<AgentEvent> {
        if (type == u"text"_s) {
            // Missing and empty text end the same way: no event.
            QString text = Json::toString(block.value(u"text")).value_or(QString());
            if (text.isEmpty())
                return std::nullopt;
            return AgentEvent::make(AgentEvent::AssistantText{std::move(text), at});
        }
        if (type != u"tool_use"_s)
            return std::nullopt;
        // An absent input is encoded as an empty object, while an explicit null takes the "{}"
        // fallback in inputJSON.
        const QJsonValue input = block.value(u"input");
        return AgentEvent::make(AgentEvent::ToolUse{
            toolUseID(block),
            Json::toString(block.value(u"name")).value_or(u"?"_s),
            inputJSON(input.isUndefined() ? QJsonValue(QJsonObject()) : input),
            at,
        });
    };
    return decodeBlocks(*blocks, decode);
}

// A tool result's output: a string as it is, or the "text" of each object
// of an array, whatever its "type", one per line.
QString toolResultText(const QJsonValue& content) {
    if (const auto text = Json::toString(content))
        return *text;
    // One element that is no object leaves the output empty, but the caller still reports the
    // result.
    const auto elements = toObjectArray(content);
    if (!elements)
        return {};
    QStringList texts;
    for (const QJsonValue element : *elements) {
        // Objects without a text are passed over and add no blank line: texts "a" and "b" around
        // an image block give "a\nb".
        if (const auto text = Json::toString(element.toObject().value(u"text")))
            texts << *text;
    }
    return texts.join(u'\n');
}

// Content comes as one string or as an array of blocks. includeUserText governs only the user's
// texts; tool results are reported either way.
QList<AgentEvent> userLine(const QJsonObject& line, bool includeUserText, const QDateTime& at) {
    const auto content = messageContent(line);
    if (!content)
        return {};
    if (const auto text = Json::toString(*content)) {
        if (!includeUserText || text->isEmpty())
            return {};
        return {AgentEvent::make(AgentEvent::UserMessage{*text, at})};
    }
    const auto blocks = toObjectArray(*content);
    if (!blocks)
        return {};
    const auto decode = [&](const std::optional<QString>& type,
                            const QJsonObject& block) -> std::optional<AgentEvent> {
        if (type == u"text"_s) {
            const auto text = Json::toString(block.value(u"text"));
            if (!includeUserText || !text || text->isEmpty())
                return std::nullopt;
            return AgentEvent::make(AgentEvent::UserMessage{*text, at});
        }
        const auto answered = Json::toString(block.value(u"tool_use_id"));
        // A result that names no call is dropped, since it could not be matched to one.
        if (type != u"tool_result"_s || !answered)
            return std::nullopt;
        // A missing "is_error" counts as success.
        return AgentEvent::make(AgentEvent::ToolResult{
            *answered,
            toolResultText(block.value(u"content")),
            Json::toBool(block.value(u"is_error")).value_or(false),
            at,
        });
    };
    return decodeBlocks(*blocks, decode);
}

QList<AgentEvent> resultLine(const QJsonObject& line) {
    // Without a "usage" object both token counts are simply absent; the event is still made.
    const auto usage = toObject(line.value(u"usage")).value_or(QJsonObject());
    // Falls back from "stop_reason" to "subtype" to a fixed word: a null stop reason with subtype
    // "success" gives "success".
    QString stopReason =
        Json::toString(line.value(u"stop_reason"))
            .value_or(Json::toString(line.value(u"subtype")).value_or(u"completed"_s));
    return {AgentEvent::make(AgentEvent::Completion{
        std::move(stopReason),
        Json::toDouble(line.value(u"total_cost_usd")),
        Json::toInteger<qint64>(line.value(u"duration_ms")),
        Json::toInteger<qint64>(usage.value(u"input_tokens")),
        Json::toInteger<qint64>(usage.value(u"output_tokens")),
    })};
}

} // namespace

QList<AgentEvent> parseClaudeLine(const QByteArray& line, bool includeUserText,
                                  const QDateTime& at) {
    const auto object = parseObject(line);
    return object ? parseClaudeObject(*object, includeUserText, at) : QList<AgentEvent>();
}

// Only assistant and user events take `at`. Unknown types give an empty list, the same answer as a
// known line with nothing to report.
QList<AgentEvent> parseClaudeObject(const QJsonObject& object, bool includeUserText,
                                    const QDateTime& at) {
    const auto type = Json::toString(object.value(u"type"));
    if (type == u"system"_s)
        return systemLine(object);
    if (type == u"assistant"_s)
        return assistantLine(object, at);
    if (type == u"user"_s)
        return userLine(object, includeUserText, at);
    if (type == u"result"_s)
        return resultLine(object);
    return {};
}

std::optional<PartialTextDelta> parseClaudePartialDelta(const QByteArray& line) {
    const auto object = parseObject(line);
    const auto event = object ? toObject(object->value(u"event")) : std::nullopt;
    if (!event || Json::toString(event->value(u"type")) != u"content_block_delta"_s)
        return std::nullopt;
    const auto index = Json::toInteger<qint64>(event->value(u"index"));
    // Looked up only when the index was valid, so the one check on `delta` below also covers
    // reading `*index` at the end.
    const auto delta = index ? toObject(event->value(u"delta")) : std::nullopt;
    if (!delta || Json::toString(delta->value(u"type")) != u"text_delta"_s)
        return std::nullopt;
    auto text = Json::toString(delta->value(u"text"));
    if (!text || text->isEmpty())
        return std::nullopt;
    return PartialTextDelta{*index, std::move(*text)};
}

} // namespace Orv
