// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/VdirFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace Orv {

namespace {

QString homeFolder(QLatin1String name) {
    return QDir::homePath() + QLatin1Char('/') + name;
}

} // namespace

QString vdirCalendarsFolder() {
    return homeFolder(QLatin1String(".calendars"));
}

QString vdirContactsFolder() {
    return homeFolder(QLatin1String(".contacts"));
}

PermissionStatus vdirFolderStatus(const QString& root) {
    const QFileInfo info(root);
    // Links are followed: one whose target is gone counts as missing, not as denied.
    if (!info.exists())
        return PermissionStatus::NotDetermined;
    // Read permission gives only the names in a folder; opening its files takes search permission
    // too, so mode 0444 ends as denied for an ordinary user, as does a plain file at `root`.
    const bool listable =
        info.isDir() && ::access(QFile::encodeName(root).constData(), R_OK | X_OK) == 0;
    return listable ? PermissionStatus::Granted : PermissionStatus::Denied;
}

} // namespace Orv
