// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/Json.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Orv::Json {

namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 referenceEpochMs = 978307200000;

void appendString(QByteArray& out, const QString& text) {
    out += '"';
    // Characters that need no escape go out in runs: converting them one
    // UTF-16 unit at a time would split every surrogate pair (an emoji, say)
    // into two replacement characters.
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype end) {
        if (end > plainFrom)
            out += QStringView(text).sliced(plainFrom, end - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        char unicodeEscape[8];
        const char* escape = nullptr;
        switch (u) {
        case u'"':
            escape = "\\\"";
            break;
        case u'\\':
            escape = "\\\\";
            break;
        case u'\n':
            escape = "\\n";
            break;
        case u'\r':
            escape = "\\r";
            break;
        case u'\t':
            escape = "\\t";
            break;
        case u'\b':
            escape = "\\b";
            break;
        case u'\f':
            escape = "\\f";
            break;
        default:
            if (u >= 0x20)
                continue;
            std::snprintf(unicodeEscape, sizeof unicodeEscape, "\\u%04x", unsigned(u));
            escape = unicodeEscape;
        }
        flushPlain(i);
        out += escape;
        plainFrom = i + 1;
    }
    flushPlain(text.size());
    out += '"';
}

bool appendNumber(QByteArray& out, double number) {
    if (!std::isfinite(number))
        return false;
    // Whole numbers print without a fraction, as integers are expected to.
    if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0) {
        out += QByteArray::number(static_cast<qint64>(number));
        return true;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr - buffer);
    return true;
}

void appendIndent(QByteArray& out, int depth) {
    out += '\n';
    out += QByteArray(depth * 2, ' ');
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
        return appendNumber(out, value.toDouble());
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
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end());
        out += '{';
        bool first = true;
        for (const QString& key : std::as_const(keys)) {
            if (!first)
                out += ',';
            first = false;
            if (pretty)
                appendIndent(out, depth + 1);
            appendString(out, key);
            out += pretty ? " : " : ":";
            if (!appendValue(out, object.value(key), format, depth + 1))
                return false;
        }
        if (pretty && !keys.isEmpty())
            appendIndent(out, depth);
        out += '}';
        return true;
    }
    }
    return false;
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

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
    const auto ms = static_cast<qint64>(std::llround(seconds * 1000.0));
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
