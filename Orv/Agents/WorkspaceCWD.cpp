// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/WorkspaceCWD.h"

#include "Core/Storage/PrivateFolder.h"
#include "Core/Storage/PrivateTempFolder.h"

#include <QFileInfo>

namespace Orv {

using namespace Qt::StringLiterals;

std::optional<WorkspaceCWD> WorkspaceCWD::launcherDefault() {
    if (!PrivateTempFolder::ensure())
        return std::nullopt;
    const QString path = launcherDefaultPath();
    if (!PrivateFolder::ensureExclusive(path))
        return std::nullopt;
    // Neither the folder nor PrivateTempFolder is a link (both were checked),
    // so resolving only follows links above them, such as a linked
    // $XDG_RUNTIME_DIR.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    return WorkspaceCWD{QUrl::fromLocalFile(canonical)};
}

QString WorkspaceCWD::launcherDefaultPath() {
    return PrivateTempFolder::path() + u"/agent"_s;
}

size_t qHash(const WorkspaceCWD& cwd, size_t seed) {
    return qHash(cwd.url, seed);
}

} // namespace Orv
