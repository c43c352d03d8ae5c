// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/PrivateFolder.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace Orv {

namespace {

constexpr QFileDevice::Permissions ownerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions groupAndOthers =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

void PrivateFolder::create(const QString& path) {
    if (QFileInfo::exists(path))
        return;
    const QFileInfo info(path);
    const QString parent = info.absolutePath();
    if (parent != path)
        create(parent);
    QDir(parent).mkdir(info.fileName(), ownerOnly);
}

bool PrivateFolder::ensureExclusive(const QString& path) {
    create(path);
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return false;
    if (!(info.permissions() & groupAndOthers))
        return true;
    return QFile::setPermissions(path, ownerOnly);
}

} // namespace Orv
