// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/DesktopLocale.h"

namespace Orv {

// Cuts a locale name into language, country and modifier and keeps the suffixes to look up, most
// specific first; fromEnvironment picks the name to cut.
DesktopLocale::DesktopLocale(const QString& localeName) {
    QString rest = localeName;
    QString modifier;
    // The modifier is cut off before the encoding: truncating "sr_RS.UTF-8@latin" at the dot first
    // would lose "@latin" too.
    if (const qsizetype at = rest.indexOf(u'@'); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    QString country;
    if (const qsizetype underscore = rest.indexOf(u'_'); underscore >= 0) {
        country = rest.mid(underscore + 1);
        rest.truncate(underscore);
    }
    const QString& lang = rest;
    if (lang.isEmpty() || lang == u"C" || lang == u"POSIX")
        return;
    // "sr_RS.UTF-8@latin" gives sr_RS@latin, sr_RS, sr@latin, sr; "de" gives only de.
    if (!country.isEmpty() && !modifier.isEmpty())
        m_matchOrder.append(lang + u'_' + country + u'@' + modifier);
    if (!country.isEmpty())
        m_matchOrder.append(lang + u'_' + country);
    if (!modifier.isEmpty())
        m_matchOrder.append(lang + u'@' + modifier);
    m_matchOrder.append(lang);
}

DesktopLocale DesktopLocale::fromEnvironment() {
    // An empty variable counts as unset, so the next one is asked.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return DesktopLocale(value);
    }
    return DesktopLocale();
}

} // namespace Orv
