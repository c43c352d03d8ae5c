// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/InternetDateTime.h"

#include <type_traits>

namespace Orv {

namespace {

// Reads characters of either text type as Unicode code units.
template <typename Text>
class Cursor {
public:
    explicit Cursor(Text text)
        : m_text(text) {}

    bool atEnd() const { return m_position == m_text.size(); }

    // Moves on only after a match, so a failed `take` can be followed by another at the same
    // place, as `parseText` does with '+' and then '-'.
    bool take(char expected) {
        if (atEnd() || unit(m_position) != static_cast<char16_t>(expected))
            return false;
        ++m_position;
        return true;
    }

    // Exactly `count` ASCII digits as a number.
    std::optional<int> digits(int count) {
        // Checked first so that the loop stays inside the text. The position moves only once all
        // digits have been read.
        if (m_text.size() - m_position < count)
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t c = unit(m_position + i);
            if (c < u'0' || c > u'9')
                return std::nullopt;
            value = value * 10 + (c - u'0');
        }
        m_position += count;
        return value;
    }

    // One or more digits as milliseconds; digits past the third are dropped.
    std::optional<int> fractionMilliseconds() {
        int value = 0;
        int count = 0;
        while (!atEnd()) {
            const char16_t c = unit(m_position);
            if (c < u'0' || c > u'9')
                break;
            // Later digits are passed over without rounding, so "1239" gives 123 and a long
            // fraction cannot overflow `value`.
            if (count < 3)
                value = value * 10 + (c - u'0');
            ++count;
            ++m_position;
        }
        if (count == 0)
            return std::nullopt;
        // Scales a short fraction up to milliseconds: "5" goes from 5 to 50 to 500.
        for (int i = count; i < 3; ++i)
            value *= 10;
        return value;
    }

private:
    char16_t unit(qsizetype index) const {
        // Bytes go through `unsigned char` because a plain `char` may be negative; 0xC3 becomes
        // 195 and matches no digit or separator.
        if constexpr (std::is_same_v<Text, QStringView>)
            return m_text.at(index).unicode();
        else
            return static_cast<unsigned char>(m_text.at(index));
    }

    Text m_text;
    qsizetype m_position = 0;
};

template <typename Text>
std::optional<QDateTime> parseText(Text text, InternetDateTime::Fraction fraction) {
    Cursor<Text> in(text);
    const auto year = in.digits(4);
    if (!year || !in.take('-'))
        return std::nullopt;
    const auto month = in.digits(2);
    if (!month || !in.take('-'))
        return std::nullopt;
    const auto day = in.digits(2);
    if (!day || !in.take('T'))
        return std::nullopt;
    const auto hour = in.digits(2);
    if (!hour || !in.take(':'))
        return std::nullopt;
    const auto minute = in.digits(2);
    if (!minute || !in.take(':'))
        return std::nullopt;
    const auto second = in.digits(2);
    if (!second)
        return std::nullopt;
    int milliseconds = 0;
    const bool hasFraction = in.take('.');
    // The fraction must be there exactly when it is required: "10:20:30Z" fails with `Required`,
    // and "10:20:30.5Z" fails without it.
    if (hasFraction != (fraction == InternetDateTime::Fraction::Required))
        return std::nullopt;
    if (hasFraction) {
        const auto read = in.fractionMilliseconds();
        if (!read)
            return std::nullopt;
        milliseconds = *read;
    }
    int offsetSeconds = 0;
    if (!in.take('Z')) {
        const bool east = in.take('+');
        if (!east && !in.take('-'))
            return std::nullopt;
        const auto offsetHours = in.digits(2);
        if (!offsetHours || !in.take(':'))
            return std::nullopt;
        const auto offsetMinutes = in.digits(2);
        // Two digits can read as high as 99, so the offset's range needs its own check.
        if (!offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59)
            return std::nullopt;
        // "+05:30" gives (5 * 60 + 30) * 60 = 19800 seconds, "-05:30" gives -19800.
        offsetSeconds = (*offsetHours * 60 + *offsetMinutes) * 60 * (east ? 1 : -1);
    }
    // Text after the zone, even a space, rejects the whole string.
    if (!in.atEnd())
        return std::nullopt;
    // QDate and QTime refuse out-of-range fields (month 13, 30 February,
    // hour 24, second 60), and the year 0000, which Qt's calendar lacks.
    const QDate date(*year, *month, *day);
    if (*hour > 23 || *minute > 59 || *second > 59 || !date.isValid())
        return std::nullopt;
    // The fields are first taken as if they were UTC, then the offset is subtracted to get the
    // real instant: 01:00+05:30 becomes 19:30 UTC on the day before.
    const QDateTime local(date, QTime(*hour, *minute, *second, milliseconds), Qt::UTC);
    return local.addSecs(-offsetSeconds);
}

} // namespace

std::optional<QDateTime> InternetDateTime::parse(QStringView text, Fraction fraction) {
    return parseText(text, fraction);
}

// The bytes need no decoding, since every character the format accepts is ASCII.
std::optional<QDateTime> InternetDateTime::parse(QByteArrayView text, Fraction fraction) {
    return parseText(text, fraction);
}

} // namespace Orv
