// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Apps/AppLocationLabel.h"

#include "Core/Formatting/RelativeDateTime.h"
#include "Core/Storage/XdgBaseDirectories.h"
#include "Utilities/HomeRelativePath.h"

#include <QDir>
#include <QFileInfo>

namespace Orv {

namespace {

bool liesBelow(const QString& path, const QString& folder) {
    const QString cleaned = QDir::cleanPath(folder);
    return path.startsWith(cleaned == u"/" ? cleaned : cleaned + u'/');
}

} // namespace

QString bundleLocationLabel(const QString& desktopFilePath, const QString& home,
                            const QString& dataHome, const QStringList& dataDirs) {
    const QString path = QDir::cleanPath(desktopFilePath);
    if (path.contains(u"/Setapp/"))
        return QStringLiteral("Setapp");
    for (const QString& dataDir : dataDirs) {
        if (liesBelow(path, dataDir + u"/applications"))
            return QStringLiteral("Applications");
    }
    if (liesBelow(path, dataHome + u"/applications"))
        return QStringLiteral("~/Applications");
    return homeRelativePath(QFileInfo(path).path(), home);
}

QString bundleLocationLabel(const QString& desktopFilePath) {
    return bundleLocationLabel(desktopFilePath, QDir::homePath(), XdgBaseDirectories::dataHome(),
                               XdgBaseDirectories::dataDirs());
}

QString lastUsedText(const QDateTime& date, const QDateTime& now) {
    return u"Used " + abbreviatedRelativeDateTime(date, now);
}

} // namespace Orv
