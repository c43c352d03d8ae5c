// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QUuid>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

/// JSON conventions shared by every store file: strict value readers, a writer
/// with sorted keys, dates as seconds since 2001-01-01T00:00:00Z and UUIDs in
/// upper case. Pure functions; safe on any thread.
namespace Orv::Json {

enum class Format {
    Pretty,  ///< Two-space indent, one member per line, `"key" : value`.
    Compact, ///< No whitespace at all.
};

/// A store file's contents: the object or array it holds; nullopt when it is
/// not JSON or holds a lone scalar.
std::optional<QJsonValue> parse(const QByteArray& bytes);

/// Encodes `value` with object keys sorted by code unit. Strings are written
/// as UTF-8, whole code points at a time (a lone surrogate as its \u escape);
/// integers exactly, digit for digit, and other numbers in the shortest form
/// that reads back as the same double. Fails (nullopt) on a number JSON cannot
/// hold (NaN, infinity).
std::optional<QByteArray> encode(const QJsonValue& value, Format format);

/// Appends `value` as `encode` writes it inside containers opened up to
/// `depth`. False when it holds a number JSON cannot hold.
bool appendValue(QByteArray& out, const QJsonValue& value, Format format, int depth);

/// Appends the start of one member of an object whose opening brace is at
/// `depth`: the separator (unless `first`) and the key, as `encode` writes
/// them; the member's value follows at `depth + 1`.
void appendKey(QByteArray& out, bool first, QStringView key, Format format, int depth);

/// Appends one member of an object whose opening brace is at `depth`: its key
/// and `value`, as `encode` writes them. False when `value` holds a number
/// JSON cannot hold.
bool appendMember(QByteArray& out, bool first, QStringView key, const QJsonValue& value,
                  Format format, int depth);

/// Appends the closing brace of an object opened at `depth`.
void closeObject(QByteArray& out, bool empty, Format format, int depth);

/// One entry of a Qt map or hash: its key and its value, both in the map.
template <typename Map>
struct MapEntry {
    QStringView key;
    const typename Map::mapped_type* value;
};

/// One key being sorted by `sortByCodeUnit`: `index` says whose key it is;
/// the rest is the sort's own scratch.
struct SortKey {
    QStringView key;
    qsizetype index = 0;
    quint64 units = 0;
    qsizetype rest = 0;
};

/// Sorts `keys` by code unit, as `QStringView`'s `<` orders them. Keys with
/// long common beginnings (usage keys share "orv.apps." and whole folder
/// paths) are compared four code units at a time out of the array itself,
/// so each key's text is read a few times rather than at every comparison.
void sortByCodeUnit(std::vector<SortKey>& keys);

/// The entries of a Qt map or hash in key order (by code unit), side by side
/// in one array.
template <typename Map>
std::vector<MapEntry<Map>> sortedEntries(const Map& map) {
    std::vector<SortKey> keys;
    std::vector<const typename Map::mapped_type*> values;
    keys.reserve(size_t(map.size()));
    values.reserve(size_t(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        keys.push_back({it.key(), qsizetype(values.size())});
        values.push_back(&it.value());
    }
    sortByCodeUnit(keys);
    std::vector<MapEntry<Map>> entries;
    entries.reserve(keys.size());
    for (const SortKey& key : keys)
        entries.push_back({key.key, values[size_t(key.index)]});
    return entries;
}

/// The bytes `encode(fromMap(map, …), format)` gives, written directly:
/// `appendValue(out, value, format, depth)` writes each value as `encode`
/// would write it at that depth, false when it cannot. The keys are sorted
/// once and each member written in turn, so a map of n keys costs
/// O(n log n) (building a large QJsonObject first does not).
template <typename Map, typename AppendValue>
std::optional<QByteArray> encodeMapWith(const Map& map, AppendValue appendValue, Format format) {
    const auto entries = sortedEntries(map);
    // Room for the keys and about 56 bytes around each (a usage record takes
    // 45), so a large file is not copied as it grows.
    qsizetype room = 2;
    for (const auto& entry : entries)
        room += entry.key.size() + 56;
    QByteArray out;
    out.reserve(room);
    out += '{';
    // The keys and values lie scattered over the heap in sorted order: asked
    // for a few entries ahead, their memory is there when they are written.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + ahead < entries.size()) {
            __builtin_prefetch(entries[i + ahead].key.utf16());
            __builtin_prefetch(entries[i + ahead].value);
        }
        appendKey(out, i == 0, entries[i].key, format, 0);
        if (!appendValue(out, *entries[i].value, format, 1))
            return std::nullopt;
    }
    closeObject(out, entries.empty(), format, 0);
    return out;
}

/// `encodeMapWith` for values that `encodeValue` turns into JSON values.
/// Fails as `encode` does.
template <typename Map, typename Encode>
std::optional<QByteArray> encodeMap(const Map& map, Encode encodeValue, Format format) {
    return encodeMapWith(
        map,
        [&encodeValue](QByteArray& out, const auto& value, Format f, int depth) {
            return appendValue(out, encodeValue(value), f, depth);
        },
        format);
}

/// A JSON Boolean; any other type (including 0 and 1) is rejected.
std::optional<bool> toBool(const QJsonValue& value);

/// A JSON number with an integral value within [min, max]; 2.0 counts as 2,
/// 2.5 and out-of-range values are rejected.
std::optional<qint64> toInteger(const QJsonValue& value, qint64 min, qint64 max);

/// `toInteger` over the whole range of the integer type `Int`.
template <typename Int>
std::optional<Int> toInteger(const QJsonValue& value) {
    static_assert(sizeof(Int) <= sizeof(qint64) || std::numeric_limits<Int>::is_signed);
    const qint64 max = std::numeric_limits<Int>::max() > std::numeric_limits<qint64>::max()
                           ? std::numeric_limits<qint64>::max()
                           : static_cast<qint64>(std::numeric_limits<Int>::max());
    const auto integer =
        toInteger(value, static_cast<qint64>(std::numeric_limits<Int>::min()), max);
    return integer ? std::optional<Int>(static_cast<Int>(*integer)) : std::nullopt;
}

/// A finite JSON number.
std::optional<double> toDouble(const QJsonValue& value);

/// A JSON string.
std::optional<QString> toString(const QJsonValue& value);

/// A JSON object read as a map from member name to `decode(member value)`;
/// nullopt when `value` is not an object or `decode` rejects any member.
template <typename Map, typename Decode>
std::optional<Map> toMap(const QJsonValue& value, Decode decode) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    Map map;
    if constexpr (requires { map.reserve(object.size()); })
        map.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto decoded = decode(it.value());
        if (!decoded)
            return std::nullopt;
        map.insert(it.key(), std::move(*decoded));
    }
    return map;
}

/// The JSON object holding `encode(value)` under each key of `map`, keys
/// added in sorted order. For small maps: a store file of many keys is
/// written with `encodeMap`.
template <typename Map, typename Encode>
QJsonObject fromMap(const Map& map, Encode encode) {
    const auto entries = sortedEntries(map);
    QJsonObject object;
    for (const auto& entry : entries)
        object.insert(entry.key, encode(*entry.value));
    return object;
}

/// Seconds since 2001-01-01T00:00:00Z, the stored form of every date.
double toReferenceSeconds(const QDateTime& date);

/// The date `seconds` after 2001-01-01T00:00:00Z, in UTC.
QDateTime fromReferenceSeconds(double seconds);

/// A stored date: a finite JSON number of seconds since 2001-01-01T00:00:00Z.
std::optional<QDateTime> toDate(const QJsonValue& value);

/// The stored form of a UUID: 36 characters, upper case, no braces.
QString uuidText(const QUuid& uuid);

/// Reads the 8-4-4-4-12 hexadecimal form (either case). Braces, missing
/// hyphens, other lengths and the nil UUID's absence of digits are rejected.
std::optional<QUuid> parseUuid(QStringView text);

/// A JSON string that `parseUuid` accepts.
std::optional<QUuid> toUuid(const QJsonValue& value);

} // namespace Orv::Json
