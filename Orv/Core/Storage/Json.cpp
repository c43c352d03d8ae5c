// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace Orv::Json {

namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceEpochMs = 978307200000;

void appendEscape(QByteArray& out, char16_t unit) {
    static constexpr char hex[] = "0123456789abcdef";
    const char escape[] = {'\\',
                           'u',
                           hex[(unit >> 12) & 0xf],
                           hex[(unit >> 8) & 0xf],
                           hex[(unit >> 4) & 0xf],
                           hex[unit & 0xf]};
    out.append(escape, qsizetype(sizeof escape));
}

void appendUtf8(QByteArray& out, char32_t codePoint) {
    char bytes[4];
    qsizetype size = 0;
    if (codePoint < 0x80) {
        bytes[size++] = char(codePoint);
    } else if (codePoint < 0x800) {
        bytes[size++] = char(0xc0 | (codePoint >> 6));
        bytes[size++] = char(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        bytes[size++] = char(0xe0 | (codePoint >> 12));
        bytes[size++] = char(0x80 | ((codePoint >> 6) & 0x3f));
        bytes[size++] = char(0x80 | (codePoint & 0x3f));
    } else {
        bytes[size++] = char(0xf0 | (codePoint >> 18));
        bytes[size++] = char(0x80 | ((codePoint >> 12) & 0x3f));
        bytes[size++] = char(0x80 | ((codePoint >> 6) & 0x3f));
        bytes[size++] = char(0x80 | (codePoint & 0x3f));
    }
    out.append(bytes, size);
}

// Writes whole code points: a surrogate pair becomes its four UTF-8 bytes, and
// a lone surrogate, which UTF-8 cannot hold, its \u escape (which reads back
// as the same code unit).
void appendString(QByteArray& out, QStringView text) {
    out += '"';
    const qsizetype size = text.size();
    const char16_t* units = text.utf16();
    const auto isPlain = [](char16_t u) {
        return u >= 0x20 && u < 0x80 && u != u'"' && u != u'\\';
    };
    for (qsizetype i = 0; i < size; ++i) {
        // Most text is printable ASCII that needs no escape: copied as is, a
        // run at a time.
        if (isPlain(units[i])) {
            qsizetype end = i + 1;
            while (end < size && isPlain(units[end]))
                ++end;
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            std::copy(units + i, units + end, out.data() + at);
            i = end - 1;
            continue;
        }
        const char16_t u = units[i];
        switch (u) {
        case u'"':
            out += "\\\"";
            break;
        case u'\\':
            out += "\\\\";
            break;
        case u'\n':
            out += "\\n";
            break;
        case u'\r':
            out += "\\r";
            break;
        case u'\t':
            out += "\\t";
            break;
        case u'\b':
            out += "\\b";
            break;
        case u'\f':
            out += "\\f";
            break;
        default:
            if (u < 0x20) {
                appendEscape(out, u);
            } else if (QChar::isHighSurrogate(u) && i + 1 < size &&
                       QChar::isLowSurrogate(units[i + 1])) {
                appendUtf8(out, QChar::surrogateToUcs4(u, units[i + 1]));
                ++i;
            } else if (QChar::isSurrogate(u)) {
                appendEscape(out, u);
            } else {
                appendUtf8(out, u);
            }
        }
    }
    out += '"';
}

bool appendNumber(QByteArray& out, const QJsonValue& value) {
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return false;
    // A value that is a whole qint64 is written as that integer, digit for
    // digit: through a double, integers from 2^53 on would change.
    const qint64 whole = value.toInteger(0);
    if (whole == value.toInteger(1)) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, whole);
        out.append(digits, qsizetype(written.ptr - digits));
        return true;
    }
    // The shortest text that reads back as the same double.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, qsizetype(result.ptr - buffer));
    return true;
}

void appendIndent(QByteArray& out, int depth) {
    out += '\n';
    out.append(qsizetype(depth) * 2, ' ');
}

} // namespace

namespace {

// Code units at once in `SortKey::units`.
constexpr qsizetype unitsPerStep = 4;
// Below this many keys a range is sorted by comparing the keys' text.
constexpr ptrdiff_t smallRange = 16;

// Sorts keys that agree on their first `depth` code units: past the units
// they all share, by the next four (packed in one integer, the first
// highest, a missing unit as 0) and how many are left, then each run that
// agrees on those and goes on, from four units further. A 0 unit and a missing one only tie when
// the shorter key is a prefix of the longer, and then `rest` puts the shorter first.
void sortFrom(SortKey* begin, SortKey* end, qsizetype depth) {
    if (end - begin < 2)
        return;
    if (end - begin < smallRange) {
        std::sort(begin, end, [depth](const SortKey& a, const SortKey& b) {
            return a.key.sliced(depth) < b.key.sliced(depth);
        });
        return;
    }
    // Skip what every key of the range shares: usage keys share long
    // beginnings, which no comparison needs to read again.
    qsizetype common = begin->key.size();
    for (const SortKey* key = begin + 1; key != end && common > depth; ++key) {
        qsizetype i = depth;
        const qsizetype limit = std::min(common, key->key.size());
        while (i < limit && key->key[i] == begin->key[i])
            ++i;
        common = i;
    }
    depth = common;
    for (SortKey* key = begin; key != end; ++key) {
        quint64 units = 0;
        for (qsizetype i = depth; i < depth + unitsPerStep; ++i)
            units = (units << 16) | (i < key->key.size() ? key->key[i].unicode() : 0u);
        key->units = units;
        key->rest = std::min(key->key.size() - depth, unitsPerStep + 1);
    }
    std::sort(begin, end, [](const SortKey& a, const SortKey& b) {
        return a.units != b.units ? a.units < b.units : a.rest < b.rest;
    });
    for (SortKey* run = begin; run != end;) {
        SortKey* runEnd = run + 1;
        while (runEnd != end && runEnd->units == run->units && runEnd->rest == run->rest)
            ++runEnd;
        // Equal keys end together; only keys that go on need more sorting.
        if (run->rest > unitsPerStep)
            sortFrom(run, runEnd, depth + unitsPerStep);
        run = runEnd;
    }
}

} // namespace

void sortByCodeUnit(std::vector<SortKey>& keys) {
    sortFrom(keys.data(), keys.data() + keys.size(), 0);
}

bool appendValue(QByteArray& out, const QJsonValue& value, Format format, int depth) {
    const bool pretty = format == Format::Pretty;
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        return true;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        return true;
    case QJsonValue::Double:
        return appendNumber(out, value);
    case QJsonValue::String:
        appendString(out, value.toString());
        return true;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        out += '[';
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                out += ',';
            if (pretty)
                appendIndent(out, depth + 1);
            if (!appendValue(out, array.at(i), format, depth + 1))
                return false;
        }
        if (pretty && !array.isEmpty())
            appendIndent(out, depth);
        out += ']';
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // Sorted once by code unit; each member is then written in one pass.
        std::vector<std::pair<QString, QJsonValue>> members;
        members.reserve(size_t(object.size()));
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            members.emplace_back(it.key(), it.value());
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        out += '{';
        bool first = true;
        for (const auto& [key, member] : members) {
            if (!appendMember(out, first, key, member, format, depth))
                return false;
            first = false;
        }
        closeObject(out, first, format, depth);
        return true;
    }
    }
    return false;
}

void appendKey(QByteArray& out, bool first, QStringView key, Format format, int depth) {
    if (!first)
        out += ',';
    const bool pretty = format == Format::Pretty;
    if (pretty)
        appendIndent(out, depth + 1);
    appendString(out, key);
    out += pretty ? " : " : ":";
}

bool appendMember(QByteArray& out, bool first, QStringView key, const QJsonValue& value,
                  Format format, int depth) {
    appendKey(out, first, key, format, depth);
    return appendValue(out, value, format, depth + 1);
}

void closeObject(QByteArray& out, bool empty, Format format, int depth) {
    if (format == Format::Pretty && !empty)
        appendIndent(out, depth);
    out += '}';
}

namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

std::optional<QJsonValue> parse(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return std::nullopt;
}

std::optional<QByteArray> encode(const QJsonValue& value, Format format) {
    QByteArray out;
    if (!appendValue(out, value, format, 0))
        return std::nullopt;
    return out;
}

std::optional<bool> toBool(const QJsonValue& value) {
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<qint64> toInteger(const QJsonValue& value, qint64 min, qint64 max) {
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() answers its default for anything that is not a whole qint64;
    // asking with two defaults tells a real value from the fallback.
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    if (a != b)
        return std::nullopt;
    if (a < min || a > max)
        return std::nullopt;
    return a;
}

std::optional<double> toDouble(const QJsonValue& value) {
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<QString> toString(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

double toReferenceSeconds(const QDateTime& date) {
    return static_cast<double>(date.toMSecsSinceEpoch() - referenceEpochMs) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds) {
    auto ms = static_cast<qint64>(std::llround(seconds * 1000.0));
    // Far from the reference date, seconds * 1000 can land beside the
    // millisecond count whose seconds were written: take the neighbour that
    // gives back exactly these seconds, so every date written reads as itself.
    for (const qint64 candidate : {ms - 1, ms + 1}) {
        if (static_cast<double>(ms) / 1000.0 != seconds &&
            static_cast<double>(candidate) / 1000.0 == seconds)
            ms = candidate;
    }
    return QDateTime::fromMSecsSinceEpoch(referenceEpochMs + ms, Qt::UTC);
}

std::optional<QDateTime> toDate(const QJsonValue& value) {
    const auto seconds = toDouble(value);
    // Beyond about ±290 million years the millisecond count overflows.
    if (!seconds || std::fabs(*seconds) > 9.0e12)
        return std::nullopt;
    return fromReferenceSeconds(*seconds);
}

QString uuidText(const QUuid& uuid) {
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> parseUuid(QStringView text) {
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? text[i] != u'-' : !isHexDigit(text[i]))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

std::optional<QUuid> toUuid(const QJsonValue& value) {
    if (!value.isString())
        return std::nullopt;
    return parseUuid(value.toString());
}

} // namespace Orv::Json
