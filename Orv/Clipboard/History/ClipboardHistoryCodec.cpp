// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardHistoryCodec.h"

#include "Core/Storage/JsonObjectReader.h"

#include <QJsonArray>

namespace Orv {

namespace {

const QString idKey = QStringLiteral("id");
const QString kindKey = QStringLiteral("kind");
const QString textKey = QStringLiteral("text");
const QString imageKey = QStringLiteral("imageRelativePath");
const QString createdAtKey = QStringLiteral("createdAt");
const QString pinnedKey = QStringLiteral("pinned");

} // namespace

std::optional<ClipboardHistoryCodec::History>
ClipboardHistoryCodec::decode(const QJsonValue& json) {
    if (!json.isArray())
        return std::nullopt;
    const QJsonArray array = json.toArray();
    History history;
    history.reserve(array.size());
    for (const QJsonValue& element : array) {
        std::optional<ClipboardEntry> entry = decodeEntry(element);
        if (!entry)
            return std::nullopt;
        history.append(std::move(*entry));
    }
    return history;
}

std::optional<ClipboardEntry> ClipboardHistoryCodec::decodeEntry(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    JsonObjectReader reader(json.toObject());
    const std::optional<QUuid> id = reader.uuid(idKey);
    const std::optional<QString> kindName = reader.string(kindKey);
    std::optional<QString> text = reader.string(textKey);
    std::optional<QString> image = reader.string(imageKey);
    const std::optional<QDateTime> createdAt = reader.date(createdAtKey);
    const std::optional<bool> pinned = reader.boolean(pinnedKey);
    if (!reader.ok() || !id || !kindName || !createdAt || !pinned)
        return std::nullopt;
    const std::optional<ClipboardEntry::Kind> kind = ClipboardEntry::kindFromName(*kindName);
    if (!kind)
        return std::nullopt;
    return ClipboardEntry{*id, *kind, std::move(text), std::move(image), *createdAt, *pinned};
}

QJsonObject ClipboardHistoryCodec::encodeEntry(const ClipboardEntry& entry) {
    QJsonObject object{
        {idKey, Json::uuidText(entry.id)},
        {kindKey, ClipboardEntry::kindName(entry.kind)},
        {createdAtKey, Json::toReferenceSeconds(entry.createdAt)},
        {pinnedKey, entry.pinned},
    };
    if (entry.text)
        object.insert(textKey, *entry.text);
    if (entry.imageRelativePath)
        object.insert(imageKey, *entry.imageRelativePath);
    return object;
}

std::optional<QByteArray> ClipboardHistoryCodec::write(const History& history,
                                                       Json::Format format) {
    QJsonArray array;
    for (const ClipboardEntry& entry : history)
        array.append(encodeEntry(entry));
    return Json::encode(array, format);
}

} // namespace Orv
