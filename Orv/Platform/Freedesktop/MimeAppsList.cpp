// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/MimeAppsList.h"

#include "Core/Storage/XdgBaseDirectories.h"
#include "Platform/Freedesktop/DesktopEntryParser.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace Orv {

// Turns the bytes of an association file into three maps from content type to desktop-file ids,
// and lists where such files may lie. readFile bounds the size and hands the bytes to parse, which
// fills the map of the group it is in. searchPaths only builds names; whether a file exists shows
// when it is read.
MimeAppsList MimeAppsList::parse(const QByteArray& content) {
    MimeAppsList list;
    QHash<QString, QStringList>* group = nullptr;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QStringView name = QStringView(line).sliced(1, line.size() - 2);
            // An unknown group sets the pointer to null, so its lines are skipped until the next
            // header.
            group = name == u"Default Applications"   ? &list.defaults
                    : name == u"Added Associations"   ? &list.added
                    : name == u"Removed Associations" ? &list.removed
                                                      : nullptr;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!group || equals <= 0)
            continue;
        // A type given again in the same group adds its ids after the earlier ones; one without
        // valid ids still gets an entry.
        const QString type = line.left(equals).trimmed();
        QStringList ids;
        for (const QString& id :
             DesktopEntryParser::splitList(QStringView(line).sliced(equals + 1)))
            if (id.endsWith(".desktop"_L1) && !id.contains(u'/'))
                ids.append(id);
        (*group)[type].append(ids);
    }
    return list;
}

std::optional<MimeAppsList> MimeAppsList::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileSize)
        return std::nullopt;
    // Asking for one byte beyond the limit reveals a file that holds more than size() reported.
    const QByteArray content = file.read(maxFileSize + 1);
    if (content.size() > maxFileSize)
        return std::nullopt;
    return parse(content);
}

QStringList MimeAppsList::searchPaths(const QStringList& currentDesktops) {
    QStringList folders{XdgBaseDirectories::configHome()};
    folders += XdgBaseDirectories::configDirs();
    folders.append(XdgBaseDirectories::dataHome() + u"/applications"_s);
    for (const QString& dataDir : XdgBaseDirectories::dataDirs())
        folders.append(dataDir + u"/applications"_s);
    QStringList paths;
    for (const QString& folder : folders) {
        // For "KDE", each folder gives kde-mimeapps.list before its mimeapps.list.
        for (const QString& desktop : currentDesktops)
            paths.append(folder + u'/' + desktop.toLower() + u"-mimeapps.list"_s);
        paths.append(folder + u"/mimeapps.list"_s);
    }
    return paths;
}

} // namespace Orv
