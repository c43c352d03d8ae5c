// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/LaunchOptions.h"

#include <QCoreApplication>

#include <clocale>
#include <cmath>
#include <cstdlib>

namespace Orv {

namespace {

// strtod follows LC_NUMERIC, which Qt sets from the user's environment; the
// options are always read with a full stop as the decimal separator.
locale_t cNumericLocale() {
    // Created on the first call and kept for the whole run, so callers must not free it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isBlank(QChar character) {
    return QStringView(u" \t\n\v\f\r").contains(character);
}

} // namespace

const QStringList& LaunchOptions::launchArguments() {
    static const QStringList arguments = QCoreApplication::arguments();
    return arguments;
}

bool LaunchOptions::contains(QLatin1String option, const QStringList& arguments) {
    return arguments.contains(option);
}

std::optional<QString> LaunchOptions::valueAfter(QLatin1String option,
                                                 const QStringList& arguments) {
    // Only the first occurrence counts. If the option sits at index 1 of two arguments, index + 1
    // is 2, which is the list size, so there is no value.
    const qsizetype index = arguments.indexOf(option);
    if (index < 0 || index + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(index + 1);
}

std::optional<QSizeF> LaunchOptions::uitestPanelSize(const QStringList& arguments) {
    const std::optional<QString> value = valueAfter(panelSize, arguments);
    if (!value)
        return std::nullopt;
    // "680X520" becomes the pieces "680" and "520"; "680" alone gives one piece and is refused.
    const QStringList pieces = value->toLower().split(QLatin1Char('x'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    const std::optional<double> width = parsePoints(pieces.at(0));
    const std::optional<double> height = parsePoints(pieces.at(1));
    // The limits themselves pass: "680x520" is accepted, "679.5x520" is not.
    if (!width || !height || *width < minimumPanelSize.width() ||
        *height < minimumPanelSize.height())
        return std::nullopt;
    return QSizeF(*width, *height);
}

std::optional<double> LaunchOptions::uitestPanelTopMargin(const QStringList& arguments) {
    const std::optional<QString> value = valueAfter(panelTopMargin, arguments);
    return value ? parsePoints(*value) : std::nullopt;
}

std::optional<double> LaunchOptions::parsePoints(const QString& text) {
    // strtod would skip leading blanks. For an empty text it would stop at the very end and yield
    // 0, which the check for leftovers below could not tell from a real number.
    if (text.isEmpty() || isBlank(text.front()))
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cNumericLocale());
    // For "200pt" the end pointer stops at the "p", short of the last byte, so the text is
    // refused.
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    // strtod also reads "nan" and "inf". NaN compares false with both limits, so only the
    // finiteness test stops it.
    if (!std::isfinite(value) || value < 0 || value > maximumPoints)
        return std::nullopt;
    return value;
}

} // namespace Orv
