// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/GrokLineDecoder.h"

#include "Core/Storage/Json.h"

#include <QUtf8StringView>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Sorts a line of loosely shaped output by trying lists of keys in a fixed order: streamed
// fragments first, then a final answer, then an error. `parseGrokLine` runs one search per list
// through `firstStringValue` and stops at the first usable text, so the order of the lists decides
// what a line with several of these keys means.
const QStringList& fragmentKeys() {
    static const QStringList keys{u"delta"_s, u"text_delta"_s, u"content_delta"_s};
    return keys;
}

const QStringList& dataKeys() {
    static const QStringList keys{u"data"_s};
    return keys;
}

const QStringList& finalTextKeys() {
    static const QStringList keys{u"text"_s, u"content"_s, u"message"_s, u"output"_s};
    return keys;
}

const QStringList& errorKeys() {
    static const QStringList keys{u"error"_s, u"message_error"_s};
    return keys;
}

GrokLineOutput plainLine(const QByteArray& line) {
    if (!QUtf8StringView(line).isValidUtf8())
        return {};
    return {std::nullopt, std::nullopt, QString::fromUtf8(line) + u'\n'};
}

// The text goes out twice: to be streamed now, and to be joined into the answer if no final text
// comes.
GrokLineOutput fragment(QString text) {
    return {PartialTextDelta{0, text}, std::nullopt, text};
}

} // namespace

// With the final text keys, {"message": {"content": "hi"}} gives "hi": "message" holds an object,
// which is searched with the same list. An object under a key outside the list is not entered.
std::optional<QString> firstStringValue(const QJsonObject& object, const QStringList& keys) {
    for (const QString& key : keys) {
        const QJsonValue value = object.value(key);
        if (value.isString())
            return value.toString();
        if (value.isObject()) {
            if (auto nested = firstStringValue(value.toObject(), keys))
                return nested;
        }
    }
    return std::nullopt;
}

GrokLineOutput parseGrokLine(const QByteArray& line, const QDateTime& at) {
    if (line.isEmpty())
        return {};
    const auto document = Json::parse(line);
    if (!document || !document->isObject())
        return plainLine(line);
    const QJsonObject object = document->toObject();

    const QString type = Json::toString(object.value(u"type")).value_or(QString()).toLower();
    // Must precede the key searches, or a thinking line with a "text" or "data" key would pass for
    // the answer. A missing type reads as empty and goes on.
    if (type.contains(u"thought") || type.contains(u"reasoning"))
        return {};

    if (auto text = firstStringValue(object, fragmentKeys()); text && !text->isEmpty())
        return fragment(std::move(*text));
    // A separate search, so that an empty "delta" does not hide "data": {"delta": "", "data": "x"}
    // gives the fragment "x".
    if (auto text = firstStringValue(object, dataKeys()); text && !text->isEmpty())
        return fragment(std::move(*text));
    if (auto text = firstStringValue(object, finalTextKeys()); text && !text->isEmpty())
        return {std::nullopt, AgentEvent::make(AgentEvent::AssistantText{std::move(*text), at}),
                QString()};
    // No test for emptiness here: an error without wording still has to be reported.
    if (auto message = firstStringValue(object, errorKeys()))
        return {std::nullopt, AgentEvent::make(AgentEvent::StreamError{std::move(*message), at}),
                QString()};
    return {};
}

} // namespace Orv
