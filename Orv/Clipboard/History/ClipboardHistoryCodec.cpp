// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardHistoryCodec.h"

#include "Clipboard/History/ClipboardTextFiles.h"
#include "Core/Storage/JsonObjectReader.h"

#include <QJsonArray>

namespace Orv {

namespace {

// Translates between clipboard entries in memory and the JSON array of the history file. Reading
// runs from decodeStored through decodeEntry for each element; writing runs from write through
// encodeEntry to Json::encode. Entries and their text file names travel as two lists matched by
// index, so both directions must keep them in step. The long texts themselves are not read or
// written here, only their names and beginnings. Reading and writing share these keys, so a
// changed key no longer matches files already saved.
const QString idKey = QStringLiteral("id");
const QString kindKey = QStringLiteral("kind");
const QString textKey = QStringLiteral("text");
const QString imageKey = QStringLiteral("imageRelativePath");
const QString createdAtKey = QStringLiteral("createdAt");
const QString pinnedKey = QStringLiteral("pinned");
const QString textFileKey = QStringLiteral("textFile");

} // namespace

// Drops the text file names, so a text kept in its own file comes back only as its beginning.
std::optional<ClipboardHistoryCodec::History>
ClipboardHistoryCodec::decode(const QJsonValue& json) {
    std::optional<Stored> stored = decodeStored(json);
    if (!stored)
        return std::nullopt;
    return std::move(stored->entries);
}

std::optional<ClipboardHistoryCodec::Stored>
ClipboardHistoryCodec::decodeStored(const QJsonValue& json) {
    if (!json.isArray())
        return std::nullopt;
    const QJsonArray array = json.toArray();
    Stored stored;
    stored.entries.reserve(array.size());
    stored.textFiles.reserve(array.size());
    for (const QJsonValue& element : array) {
        std::optional<ClipboardEntry> entry = decodeEntry(element);
        if (!entry)
            return std::nullopt;
        stored.entries.append(std::move(*entry));
        const QJsonValue textFile = element.toObject().value(textFileKey);
        // Appends even when there is no name, because a skipped slot would shift later names onto
        // the wrong entries: names on the first and third of three entries give name, nullopt,
        // name.
        stored.textFiles.append(textFile.isString() ? std::optional(textFile.toString())
                                                    : std::nullopt);
    }
    return stored;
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
    // Text and image may be absent and are not tested here, so a wrong type in either shows only
    // through reader.ok().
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
    // An empty text still gets its key; only an absent one leaves it out.
    if (entry.text)
        object.insert(textKey, *entry.text);
    if (entry.imageRelativePath)
        object.insert(imageKey, *entry.imageRelativePath);
    return object;
}

std::optional<QByteArray> ClipboardHistoryCodec::write(const History& history,
                                                       Json::Format format) {
    return write(history, {}, format);
}

std::optional<QByteArray> ClipboardHistoryCodec::write(const History& history,
                                                       const TextFiles& textFiles,
                                                       Json::Format format) {
    QJsonArray array;
    for (qsizetype i = 0; i < history.size(); ++i) {
        const ClipboardEntry& entry = history[i];
        // value() gives nullopt past the end, so with a shorter list, such as the empty one from
        // the overload above, the remaining texts stay whole in the JSON.
        const std::optional<QString> textFile = textFiles.value(i);
        if (!textFile || !entry.text) {
            array.append(encodeEntry(entry));
            continue;
        }
        // Shortens a copy, since the caller's entry must keep its full text.
        ClipboardEntry preview = entry;
        preview.text = ClipboardTextFiles::preview(*entry.text);
        QJsonObject object = encodeEntry(preview);
        object.insert(textFileKey, *textFile);
        array.append(object);
    }
    return Json::encode(array, format);
}

} // namespace Orv
