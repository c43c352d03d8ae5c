// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Storage/Json.h"
#include "Core/Storage/JsonObjectReader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace Orv {

/// One text member of a record and the key it is stored under.
template <typename Record>
struct RecordTextField {
    QStringView key;
    QString Record::*member;
};

/// The JSON form of a list of records that hold an `id` (`QUuid`) and texts
/// only, as "snippets.json" and "quicklinks.json" keep them: an array of
/// objects, each with "id" (the UUID in upper case; either case is read) and
/// one string under each key of `Fields`.
///
/// Strict: a member missing, null or not a string, an id that is not a UUID,
/// or an element that is not an object refuses the whole file. Other members
/// are ignored (and so gone after the next write). Texts are kept exactly, of
/// any length. Keys are written sorted; "/" is written plainly and "\/" reads
/// the same. Pure functions; any thread.
template <typename Record, const auto& Fields>
class RecordListCodec {
public:
    /// The records a file holds, in file order; nullopt when it is refused.
    static std::optional<QList<Record>> decode(const QJsonValue& json) {
        if (!json.isArray())
            return std::nullopt;
        const QJsonArray array = json.toArray();
        QList<Record> records;
        records.reserve(array.size());
        for (const QJsonValue& element : array) {
            std::optional<Record> record = decodeRecord(element);
            if (!record)
                return std::nullopt;
            records.append(std::move(*record));
        }
        return records;
    }

    /// The file's contents for `records`.
    static QJsonValue encode(const QList<Record>& records) {
        QJsonArray array;
        for (const Record& record : records) {
            QJsonObject object{{QStringLiteral("id"), Json::uuidText(record.id)}};
            for (const RecordTextField<Record>& field : Fields)
                object.insert(field.key, record.*field.member);
            array.append(object);
        }
        return array;
    }

private:
    static std::optional<Record> decodeRecord(const QJsonValue& json) {
        if (!json.isObject())
            return std::nullopt;
        JsonObjectReader reader(json.toObject());
        const std::optional<QUuid> id = reader.uuid(u"id");
        if (!id)
            return std::nullopt;
        Record record;
        record.id = *id;
        for (const RecordTextField<Record>& field : Fields) {
            std::optional<QString> text = reader.string(field.key);
            if (!text)
                return std::nullopt;
            record.*field.member = std::move(*text);
        }
        return record;
    }
};

} // namespace Orv
