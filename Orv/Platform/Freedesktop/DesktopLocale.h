// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace Orv {

/// The language in which localised keys such as `Name[de_DE]` are chosen,
/// from a POSIX locale name "lang_COUNTRY.ENCODING@MODIFIER".
/// Plain value; any thread.
class DesktopLocale {
public:
    /// No language: only the unlocalised keys count.
    DesktopLocale() = default;

    /// From a locale name such as "sr_RS.UTF-8@latin"; the encoding is
    /// ignored. "C", "POSIX" and the empty name mean no language.
    explicit DesktopLocale(const QString& localeName);

    /// From the first of `LC_ALL`, `LC_MESSAGES` and `LANG` that is set and
    /// not empty, as the C library chooses the language of messages.
    static DesktopLocale fromEnvironment();

    /// The locale suffixes to try, best first: lang_COUNTRY@MODIFIER,
    /// lang_COUNTRY, lang@MODIFIER, lang (only those the name has parts for).
    const QStringList& matchOrder() const { return m_matchOrder; }

private:
    QStringList m_matchOrder;
};

} // namespace Orv
