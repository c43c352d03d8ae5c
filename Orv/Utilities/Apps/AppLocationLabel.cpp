// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppLocationLabel.h"

#include "Core/Formatting/HomeRelativePath.h"
#include "Core/Formatting/RelativeDateTime.h"
#include "Core/Storage/XdgBaseDirectories.h"

#include <QDir>
#include <QFileInfo>

namespace Orv {

namespace {

// Turns the path of a `.desktop` file into a short place name, and a last-used date into a phrase.
// The path is cleaned once and tested against rules in order, the first that holds deciding; when
// none does, the file's folder goes through `homeRelativePath`. The one-argument overload fills in
// the user's home folder and data dirs.
bool liesBelow(const QString& path, const QString& folder) {
    const QString cleaned = QDir::cleanPath(folder);
    // The added slash keeps siblings out: "/usr/share/applications-old/a.desktop" is not below
    // "/usr/share/applications". The root already ends in one, and "//" would match no cleaned
    // path.
    return path.startsWith(cleaned == u"/" ? cleaned : cleaned + u'/');
}

} // namespace

QString bundleLocationLabel(const QString& desktopFilePath, const QString& home,
                            const QStringList& dataDirs) {
    const QString path = QDir::cleanPath(desktopFilePath);
    if (path.contains(u"/Setapp/"))
        return QStringLiteral("Setapp");
    // Before the data dirs: Flatpak adds its exports to them.
    if (path.contains(u"/flatpak/exports/share/applications/"))
        return QStringLiteral("Flatpak");
    if (liesBelow(path, QStringLiteral("/var/lib/snapd/desktop/applications")))
        return QStringLiteral("Snap");
    for (const QString& dataDir : dataDirs) {
        if (liesBelow(path, dataDir + u"/applications"))
            return QStringLiteral("Applications");
    }
    return homeRelativePath(QFileInfo(path).path(), home);
}

QString bundleLocationLabel(const QString& desktopFilePath) {
    return bundleLocationLabel(desktopFilePath, QDir::homePath(), XdgBaseDirectories::dataDirs());
}

// A date up to 999 ms ahead of `now` also counts as just used, and so does an invalid one, for
// which `msecsTo` gives 0.
QString lastUsedText(const QDateTime& date, const QDateTime& now) {
    // A use within the last second is the one just made.
    if (qAbs(date.msecsTo(now)) < 1000)
        return QStringLiteral("Used now");
    return u"Used " + abbreviatedRelativeDateTime(date, now);
}

} // namespace Orv
