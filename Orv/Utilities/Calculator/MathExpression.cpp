// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Calculator/MathExpression.h"

#include "Utilities/Calculator/ArithmeticScript.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orv {

namespace {

constexpr std::u16string_view operatorCharacters = u"+-*/^%()";

// `digits`, ASCII, written with the locale's digits.
QString localDigits(std::string_view digits, const QLocale& locale) {
    const QString zero = locale.zeroDigit();
    if (zero == u"0")
        return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    QString text;
    const char32_t zeroCodePoint = zero.toUcs4().value(0, U'0');
    for (const char digit : digits) {
        const char32_t codePoint = zeroCodePoint + char32_t(digit - '0');
        text.append(QString::fromUcs4(&codePoint, 1));
    }
    return text;
}

// The integer `digits` (ASCII, no sign) in the locale's digits and grouping.
QString groupedInteger(std::string_view digits, const QLocale& locale) {
    constexpr std::size_t exactDigits = 18; // every such integer fits in 64 bits
    if (digits.size() <= exactDigits) {
        std::int64_t value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return locale.toString(qint64(value));
    }
    // Longer integers come from doubles of 1e18 and more. QLocale groups only
    // what fits in 64 bits, so its grouping is read off an 18-digit sample:
    // the size of the group next to the decimal separator and of those
    // before it (3 and 3 in most locales, 3 and 2 in Indian English).
    const QString separator = locale.groupSeparator();
    const qsizetype digitWidth = qMax<qsizetype>(1, locale.zeroDigit().size());
    const QStringList sample =
        locale.toString(qint64(100'000'000'000'000'000)).split(separator, Qt::SkipEmptyParts);
    if (separator.isEmpty() || sample.size() < 2)
        return localDigits(digits, locale);
    const std::size_t lastGroup = std::size_t(sample.last().size() / digitWidth);
    const std::size_t otherGroups = std::size_t(sample[sample.size() - 2].size() / digitWidth);
    QString text;
    std::size_t end = digits.size();
    std::size_t group = lastGroup;
    while (end > 0) {
        const std::size_t start = end > group ? end - group : 0;
        const QString part = localDigits(digits.substr(start, end - start), locale);
        text.prepend(start > 0 ? separator + part : part);
        end = start;
        group = otherGroups;
    }
    return text;
}

} // namespace

std::optional<MathEvaluation> evaluateMathExpression(QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool hasDigit = false;
    bool hasOperator = false;
    std::string script;
    script.reserve(std::size_t(trimmed.size()) + 8);
    for (const QChar character : trimmed) {
        const char16_t c = character.unicode();
        if (c >= u'0' && c <= u'9')
            hasDigit = true;
        else if (operatorCharacters.find(c) != std::u16string_view::npos)
            hasOperator = true;
        else if (c != u'.' && c != u' ')
            return std::nullopt;
        // "^" means a power; it is no operator of the script's own grammar.
        if (c == u'^')
            script += "**";
        else
            script += char(c);
    }
    if (!hasDigit || !hasOperator)
        return std::nullopt;
    const std::optional<double> value = evaluateArithmeticScript(script);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return MathEvaluation{*value, formatMathResult(*value)};
}

QString formatMathResult(double value) {
    const QLocale locale;
    // Whole numbers below 1e15 as integers; the conversion drops a negative
    // zero's sign.
    if (value == std::round(value) && std::fabs(value) < 1e15)
        return locale.toString(qint64(value));

    // Everything else from the shortest decimal digits that read back as the
    // same double, as the number formatters of the desktop do: 2^70 shows as
    // 1,180,591,620,717,411,300,000, not with the double's exact digits.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                            std::chars_format::scientific);
    const std::string_view scientific(buffer, std::size_t(end - buffer));
    const std::size_t exponentMark = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, exponentMark)) {
        if (c != '.')
            digits += c;
    }
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(exponentMark + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // The value is 0.<digits> × 10^integerDigits.
    int integerDigits = exponent + 1;

    // At most ten fraction digits, rounded half to even.
    constexpr int maxFractionDigits = 10;
    const int keep = integerDigits + maxFractionDigits;
    if (keep < int(digits.size())) {
        bool roundUp = false;
        if (keep >= 0) {
            const char first = digits[std::size_t(keep)];
            const bool more = std::size_t(keep) + 1 < digits.size(); // shortest digits end non-zero
            const int lastKept = keep > 0 ? digits[std::size_t(keep) - 1] - '0' : 0;
            roundUp = first > '5' || (first == '5' && (more || lastKept % 2 == 1));
        }
        digits.resize(std::size_t(std::max(keep, 0)));
        if (roundUp) {
            std::size_t index = digits.size();
            while (index > 0 && digits[index - 1] == '9')
                digits[--index] = '0';
            if (index == 0) {
                digits.insert(digits.begin(), '1');
                ++integerDigits;
            } else {
                ++digits[index - 1];
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty()) // rounded to zero: no sign either
        return locale.toString(qint64(0));

    std::string integerPart;
    std::string fractionPart;
    if (integerDigits <= 0) {
        integerPart = "0";
        fractionPart = std::string(std::size_t(-integerDigits), '0') + digits;
    } else if (std::size_t(integerDigits) >= digits.size()) {
        integerPart = digits + std::string(std::size_t(integerDigits) - digits.size(), '0');
    } else {
        integerPart = digits.substr(0, std::size_t(integerDigits));
        fractionPart = digits.substr(std::size_t(integerDigits));
    }
    QString text = groupedInteger(integerPart, locale);
    if (!fractionPart.empty())
        text += locale.decimalPoint() + localDigits(fractionPart, locale);
    if (value < 0)
        text.prepend(locale.negativeSign());
    return text;
}

} // namespace Orv
