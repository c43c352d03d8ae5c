// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Formatting/DateStyles.h"

#include "Core/Logging/Logging.h"

#include <QMutex>
#include <QSet>

#include <array>
#include <memory>
#include <optional>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <vector>

namespace Orv::DateStyles {

namespace {

/// ICU's name of `locale`, with its script so that, say, Serbian in Latin
/// letters is not written in Cyrillic. Qt's C locale words dates in English.
QByteArray icuLocaleName(const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US_POSIX");
    QString name = QLocale::languageToCode(locale.language());
    if (locale.script() != QLocale::AnyScript)
        name += u'_' + QLocale::scriptToCode(locale.script());
    if (locale.territory() != QLocale::AnyTerritory)
        name += u'_' + QLocale::territoryToCode(locale.territory());
    return name.toLatin1();
}

/// Says once per locale that its dates fall back to the short style.
void reportFallback(const QByteArray& localeName) {
    static QMutex mutex;
    static QSet<QByteArray> reported;
    const QMutexLocker locker(&mutex);
    if (reported.contains(localeName))
        return;
    reported.insert(localeName);
    qCWarning(lcFormatting).noquote()
        << QStringLiteral("orv: no medium date style for the locale %1: dates use its short style")
               .arg(QString::fromLatin1(localeName));
}

struct FormatCloser {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using FormatHandle = std::unique_ptr<UDateFormat, FormatCloser>;

/// ICU's formatter for `localeName` in `dateStyle` and `timeStyle`, writing
/// the time of the UTC zone; none when ICU fails or has no data for the
/// locale's language (it would quietly use another language's).
FormatHandle openFormat(const QByteArray& localeName, UDateFormatStyle dateStyle,
                        UDateFormatStyle timeStyle) {
    static constexpr char16_t utc[] = u"UTC";
    UErrorCode status = U_ZERO_ERROR;
    FormatHandle format(udat_open(timeStyle, dateStyle, localeName.constData(),
                                  reinterpret_cast<const UChar*>(utc), -1, nullptr, 0, &status));
    if (U_FAILURE(status) || !format)
        return nullptr;

    const char* valid = udat_getLocaleByType(format.get(), ULOC_VALID_LOCALE, &status);
    char validLanguage[ULOC_LANG_CAPACITY] = {};
    char wantedLanguage[ULOC_LANG_CAPACITY] = {};
    if (U_SUCCESS(status) && valid) {
        uloc_getLanguage(valid, validLanguage, sizeof validLanguage, &status);
        uloc_getLanguage(localeName.constData(), wantedLanguage, sizeof wantedLanguage, &status);
    }
    if (U_FAILURE(status) || qstrcmp(validLanguage, wantedLanguage) != 0)
        return nullptr;
    return format;
}

/// The formatters one thread has opened, for the one locale it formats in.
/// Opening a formatter costs some thirty times formatting a date with it,
/// and a list of rows formats hundreds of dates a keystroke. ICU formatters
/// must not be shared between threads, hence one set per thread; a call in
/// another locale (the default one changed) drops the set.
class ThreadFormatters {
public:
    /// The kept formatter for `locale` in the styles, opened on first use;
    /// null where ICU has none in the locale's language.
    UDateFormat* format(const QLocale& locale, UDateFormatStyle dateStyle,
                        UDateFormatStyle timeStyle) {
        if (!m_localeName || locale != m_locale) {
            m_kept.clear();
            m_locale = locale;
            m_localeName = icuLocaleName(locale);
        }
        for (const Kept& kept : m_kept) {
            if (kept.dateStyle == dateStyle && kept.timeStyle == timeStyle)
                return kept.format.get();
        }
        m_kept.push_back({dateStyle, timeStyle, openFormat(*m_localeName, dateStyle, timeStyle)});
        return m_kept.back().format.get();
    }

private:
    struct Kept {
        UDateFormatStyle dateStyle;
        UDateFormatStyle timeStyle;
        FormatHandle format; // null: ICU has no such style in the locale's language
    };
    QLocale m_locale;
    std::optional<QByteArray> m_localeName;
    std::vector<Kept> m_kept;
};

/// `date` in ICU's `dateStyle` and `timeStyle` for `locale`; none when ICU
/// has no such style in the locale's language.
std::optional<QString> icuFormat(const QDateTime& date, const QLocale& locale,
                                 UDateFormatStyle dateStyle, UDateFormatStyle timeStyle) {
    static thread_local ThreadFormatters formatters;
    UDateFormat* const format = formatters.format(locale, dateStyle, timeStyle);
    if (!format)
        return std::nullopt;

    // The wall-clock time of the process's time zone, handed over as UTC:
    // the styles show no zone, and Qt stays the one judge of local time.
    const QDateTime local = date.toLocalTime();
    const UDate wallClock =
        double(QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch());

    // Medium dates with times stay well under this; a longer one is measured first.
    UErrorCode status = U_ZERO_ERROR;
    std::array<UChar, 128> buffer{};
    int32_t length =
        udat_format(format, wallClock, buffer.data(), int32_t(buffer.size()), nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        QString text(length, Qt::Uninitialized);
        status = U_ZERO_ERROR;
        length = udat_format(format, wallClock, reinterpret_cast<UChar*>(text.data()), length,
                             nullptr, &status);
        return U_SUCCESS(status) ? std::optional(text.left(length)) : std::nullopt;
    }
    if (U_FAILURE(status))
        return std::nullopt;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), length);
}

// ICU's short time, as the dates with times show it: Qt's own short format
// for the C locale (a session without LANG) carries seconds, "17:30:00".
QString shortTimeOf(const QDateTime& date, const QLocale& locale) {
    if (std::optional<QString> text = icuFormat(date, locale, UDAT_NONE, UDAT_SHORT))
        return *std::move(text);
    return locale.toString(date.toLocalTime().time(), QLocale::ShortFormat);
}

QString medium(const QDateTime& date, const QLocale& locale, UDateFormatStyle timeStyle) {
    if (std::optional<QString> text = icuFormat(date, locale, UDAT_MEDIUM, timeStyle))
        return *std::move(text);
    reportFallback(icuLocaleName(locale));
    const QDateTime local = date.toLocalTime();
    return timeStyle == UDAT_NONE ? locale.toString(local.date(), QLocale::ShortFormat)
                                  : locale.toString(local, QLocale::ShortFormat);
}

} // namespace

QString shortTime(const QDateTime& date, const QLocale& locale) {
    return shortTimeOf(date, locale);
}

QString mediumDate(const QDateTime& date, const QLocale& locale) {
    return medium(date, locale, UDAT_NONE);
}

QString mediumDateShortTime(const QDateTime& date, const QLocale& locale) {
    return medium(date, locale, UDAT_SHORT);
}

} // namespace Orv::DateStyles
