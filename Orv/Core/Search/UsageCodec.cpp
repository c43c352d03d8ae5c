// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/UsageCodec.h"

#include <QByteArrayView>

#include <algorithm>
#include <charconv>

namespace Orv {

namespace {

// Reads the compact form `UsageCodec::write` gives, byte by byte. Every
// reader answers false, leaving the position anywhere, on the first byte
// that is not that form.
class CompactReader {
public:
    explicit CompactReader(QByteArrayView bytes)
        : m_at(bytes.data())
        , m_end(bytes.data() + bytes.size()) {}

    bool atEnd() const { return m_at == m_end; }

    bool skip(QByteArrayView text) {
        if (m_end - m_at < text.size() || QByteArrayView(m_at, text.size()) != text)
            return false;
        m_at += text.size();
        return true;
    }

    // A string without escapes or control characters: the parser reads the
    // same text from it. Non-ASCII bytes must be well-formed UTF-8, which
    // the parser would refuse otherwise.
    bool string(QString& text) {
        if (!skip("\""))
            return false;
        const char* begin = m_at;
        bool ascii = true;
        for (; m_at != m_end && *m_at != '"'; ++m_at) {
            const auto byte = static_cast<unsigned char>(*m_at);
            if (byte < 0x20 || byte == '\\')
                return false;
            ascii = ascii && byte < 0x80;
        }
        if (m_at == m_end)
            return false;
        const QByteArrayView utf8(begin, m_at - begin);
        ++m_at;
        if (ascii) {
            text = QString::fromLatin1(utf8);
            return true;
        }
        text = QString::fromUtf8(utf8);
        return text.toUtf8() == utf8;
    }

    // A non-negative integer without leading zeros and of at most 18 digits,
    // so that it fits a qint64 as it does in the parser.
    bool count(qint64& value) {
        const char* begin = m_at;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        const ptrdiff_t digits = m_at - begin;
        if (digits == 0 || digits > 18 || (digits > 1 && *begin == '0'))
            return false;
        return std::from_chars(begin, m_at, value).ec == std::errc();
    }

    // A number in JSON's grammar, read as the nearest double as the parser
    // reads it; out of a double's range is left to the parser.
    bool number(double& value) {
        const char* begin = m_at;
        skip("-");
        const char* digits = m_at;
        skipDigits();
        if (m_at == digits || (m_at - digits > 1 && *digits == '0'))
            return false;
        if (skip(".") && !skipDigits())
            return false;
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            ++m_at;
            if (!skip("+"))
                skip("-");
            if (!skipDigits())
                return false;
        }
        const std::from_chars_result result = std::from_chars(begin, m_at, value);
        return result.ec == std::errc() && result.ptr == m_at;
    }

private:
    bool skipDigits() {
        const char* begin = m_at;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        return m_at != begin;
    }

    const char* m_at;
    const char* m_end;
};

} // namespace

std::optional<UsageCodec::Stats> UsageCodec::decode(const QJsonValue& json) {
    return Json::toMap<Stats>(json, UsageRecord::fromJson);
}

std::optional<UsageCodec::Stats> UsageCodec::read(const QByteArray& bytes) {
    CompactReader reader(bytes);
    if (!reader.skip("{"))
        return std::nullopt;
    Stats stats;
    // About one record per opening brace.
    stats.reserve(qsizetype(std::count(bytes.begin(), bytes.end(), '{')));
    if (reader.skip("}"))
        return reader.atEnd() ? std::optional(stats) : std::nullopt;
    do {
        QString key;
        qint64 count = 0;
        double seconds = 0;
        if (!reader.string(key) || !reader.skip(R"(:{"count":)") || !reader.count(count) ||
            !reader.skip(R"(,"lastUsed":)") || !reader.number(seconds) || !reader.skip("}"))
            return std::nullopt;
        const std::optional<QDateTime> lastUsed = Json::toDate(QJsonValue(seconds));
        if (!lastUsed)
            return std::nullopt;
        const qsizetype before = stats.size();
        stats.insert(std::move(key), UsageRecord{count, *lastUsed});
        if (stats.size() == before)
            return std::nullopt;
    } while (reader.skip(","));
    if (!reader.skip("}") || !reader.atEnd())
        return std::nullopt;
    return stats;
}

std::optional<QByteArray> UsageCodec::write(const Stats& stats, Json::Format format) {
    return Json::encodeMapWith(
        stats,
        [](QByteArray& out, const UsageRecord& record, Json::Format f, int depth) {
            return record.appendJson(out, f, depth);
        },
        format);
}

} // namespace Orv
